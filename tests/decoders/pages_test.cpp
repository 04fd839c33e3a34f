#include "pages.h"

#include <gtest/gtest.h>

#include <set>

#include "support.h"

namespace vin {
namespace {

TEST(PagesTest, TwelvePagesInTabOrder) {
    std::vector<std::string_view> tabs;
    for (const Page* page : Pages()) {
        tabs.push_back(page->tab);
    }
    EXPECT_EQ(tabs,
              (std::vector<std::string_view>{"Audi",
                                             "BMW",
                                             "Lada",
                                             "Mercedes Benz",
                                             "Nissan",
                                             "Opel",
                                             "Seat",
                                             "Skoda",
                                             "Toyota",
                                             "Volkswagen",
                                             "Volvo",
                                             "JEEP"}));
}

TEST(PagesTest, EveryPageIsWellFormed) {
    std::set<std::string_view> names;
    for (const Page* page : Pages()) {
        SCOPED_TRACE(std::string(page->tab));
        EXPECT_TRUE(names.insert(page->name).second) << "short name twice";
        EXPECT_EQ(FindPage(page->name), page);
        ASSERT_FALSE(page->rows.empty());
        ASSERT_LE(page->rows.size(), kMaxLabels);
        std::set<std::string_view> labels;
        for (const Row& row : page->rows) {
            EXPECT_TRUE(labels.insert(row.label).second) << "label twice: " << row.label;
        }
        EXPECT_LT(page->separator, page->rows.size());
        EXPECT_FALSE(page->note.empty());
        EXPECT_EQ(page->note.find('\n'), std::string_view::npos) << "note lines end in CR alone";
        EXPECT_NE(page->note.back(), '\r');
        EXPECT_EQ(page->max_length, page->name == "jeep" ? 17u : 0u);
    }
    EXPECT_EQ(FindPage("auto"), nullptr);
}

TEST(PagesTest, FirstCaptionsAreTheNoDataTextButLadaCountry) {
    for (const Page* page : Pages()) {
        for (const Row& row : page->rows) {
            EXPECT_EQ(row.first, row.label == "lblCountry3" ? "Россия" : "нет данных") << row.label;
        }
    }
}

TEST(PagesTest, LadaCountryIsNeverWritten) {
    for (const char* text : {"", "XTA21083ZK1234567", "VAZ210"}) {
        EXPECT_EQ(test::Captions(kLada, text)["lblCountry3"], "Россия") << text;
    }
}

}  // namespace
}  // namespace vin
