// Writes the web app manifest of the page: its name from the shell's texts, the icons of the
// built folder. Built for node and run by the build, so the manifest holds no text of its own.
#include <cstdio>
#include <string>

#include "texts.h"
#include "utf8.h"

int main() {
    const std::string name(vin::kName);
    std::printf(
        "{\n"
        "  \"name\": %s,\n"
        "  \"short_name\": %s,\n"
        "  \"lang\": \"ru\",\n"
        "  \"start_url\": \"./\",\n"
        "  \"scope\": \"./\",\n"
        "  \"display\": \"standalone\",\n"
        "  \"background_color\": \"#ffffff\",\n"
        "  \"theme_color\": \"#14307a\",\n"
        "  \"icons\": [\n"
        "    {\"src\": \"icon.svg\", \"sizes\": \"any\", \"type\": \"image/svg+xml\"},\n"
        "    {\"src\": \"icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\"}\n"
        "  ]\n"
        "}\n",
        vin::JsonString(name).c_str(),
        vin::JsonString(name).c_str());
}
