// The two addresses of the footer links. Each label shows its address and opens it.
#pragma once

inline constexpr char kWebAddress[] = "www.vin-decoder.example";
inline constexpr char kMailAddress[] = "support@vin-decoder.example";
