/*
 * Checks that NoteParagraphs turns a page's raw note, whose lines end in a carriage return, into
 * flowing paragraphs. A table pairs notes with the exact paragraphs expected: the notes of six
 * pages first, then short made-up texts for hyphens, dashes, blanks and numbers around a line
 * break. One parameterized test runs the pairs. A second test walks the notes from Pages() and
 * compares only the characters that reflowing has to keep, so it also covers notes that have no
 * row in the table.
 */
#include "note.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pages.h"

namespace vin {
namespace {

using Paragraphs = std::vector<std::string>;

// One row of the table: the raw note goes in, and the paragraphs must come out exactly, in number,
// order and text. A line feed inside an expected paragraph is a line kept on purpose, as in the
// numbered lists.
struct NoteCase {
    const char* name;
    std::string_view note;
    Paragraphs paragraphs;

    // GoogleTest finds this overload by argument-dependent lookup and prints the row's name when a
    // case fails, instead of the bytes of the struct.
    friend void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }
};

// The makes' own notes, and the line ends that none of them has yet.
const NoteCase kNoteCases[] = {
    {"Audi: one paragraph",
     kAudi.note,
     {"У всех моделей AUDI идентификационный номер находится в моторном отсеке на моторном щите "
      "в районе продольной оси симметрии."}},
    {"BMW: words hyphenated across lines, a blank before the break, 3-ей",
     kBmw.note,
     {"У автомобилей типа 02 и моделей 3-ей серии выпуска до окт. 1982г., 5-ой серии выпуска до "
      "янв. 1983г. и 6-ой серии до 85/86 идентификационный номер находится в моторном отсеке на "
      "вертикальной поверхности брызговика у верхнего сгиба.",
      "У моделей 3-ей серии выпуска после окт. 1982г. идентификационный номер находится в "
      "водосточном желобке над моторным щитом.",
      "У моделей 6-ой серии 85/86 и 8-ой серии идентификационный номер находится в районе нижней "
      "кромке ветрового стекла на поперечине немного правее середины в вырезе облицовки "
      "воздухопритока.",
      "Модель Z1 имеет идентификационный номер справа на задней стороне моторного щита под "
      "уплотнителем моторного отсека."}},
    {"Lada: a dash between blanks stays, ко-робке joins",
     kLada.note,
     {"У старых моделей 2101, 2102, 2103, а также у моделей 2104, 2105, 2107 и 2121 "
      "идентификационный номер - выбит на коробке воздухопритока справа позади моторного щита.",
      "У моделей 2108 и 2109 Samara (внутреннее название \"Спутник\") идентификационный номер "
      "находится на правом брызговике сверху возле крепления амортизатора."}},
    {"Opel: a code with a hyphen inside a line stays",
     kOpel.note,
     {"У моделей Record E и Senator идентификационный номер выбит справа сверху на моторном щите.",
      "У моделей Corsa A, Kadett D-E, Ascona C, Vectra и Omega идентификационный номер находится "
      "на полу рядом с правым передним сидением."}},
    {"Volkswagen: идентификацион-ный, нахо-дится",
     kVolkswagen.note,
     {"У модели Kaefer (жук) идентификационный номер выбит на тоннеле рамы под задним сидением.",
      "Модель Jetta выпуска до 1984г. имеет идентификационный номер в моторном отсеке у "
      "крепления правого амортизатора.",
      "У моделей Polo начиная с 1981г., Passat выпуска до 1988г. и Jetta, начиная с 1984г. "
      "идентификационный номер находится на моторном щите спереди в районе продольной оси "
      "симметрии.",
      "У моделей Golf, начиная с 1982г., Sirocco, начиная с 1981г., Passat, начиная с 1988г. и "
      "Corrado идентификационный номер находится в коробке воздухопритока над моторным щитом в "
      "районе продольной оси симметрии в вырезе пластмассовой облицовки."}},
    {"JEEP: numbered items keep their lines, two empty lines part once",
     kJeep.note,
     {"Jeep Cherokee:\n"
      "1. В левом нижнем углу лобового стекла, специальное окошко.\n"
      "2. Под капотом, с водительской и пассажирской стороны.\n"
      "3. На водительской двери, внизу, в торце - заламинированная бумажка.",
      "Grand Cherokee:\n"
      "1. В левом нижнем углу лобового стекла, специальное окошко.\n"
      "2. Под задним бампером, в левой части с помощью зеркала, на кузове.\n"
      "3. В передней двери (водительской)- снять накладку под ручкой открывания двери и глядеть "
      "влево вниз - должна быть бумажка с VIN.\n"
      "4. Под торпедой, справа где расположены предохранители - бумажка.\n"
      "5. На водительской двери, внизу, в торце - заламинированная бумажка.\n"
      "6. Под радиатором, в центре - с помощью специального зеркала.\n"
      "7. Под правым задним сиденьем (не у всех)."}},
    {"a hyphen glued to a capital, a digit or before a capital stays and joins",
     "Kadett D-\rE, VIN-\rномер, 3-\rей, ко-\rРобке",
     {"Kadett D-E, VIN-номер, 3-ей, ко-Робке"}},
    {"a dash at a line's end, between blanks, or as a line of its own",
     "номер -\rвыбит, номер - \rвыбит\r-\rдальше",
     {"номер - выбит, номер - выбит - дальше"}},
    {"blanks around breaks, empty and blank lines between paragraphs",
     "один  \r  два\r \r\r\rтри\r",
     {"один два", "три"}},
    {"a number that is not an item's start", "до\r1983г. и\r12)\r2.5 л", {"до 1983г. и 12) 2.5 л"}},
};

class NoteTest : public testing::TestWithParam<NoteCase> {};

TEST_P(NoteTest, FlowsAsParagraphs) {
    EXPECT_EQ(NoteParagraphs(GetParam().note), GetParam().paragraphs);
}

// GoogleTest accepts only ASCII letters, digits and underscores in the name of a parameterized
// test, so the free-text row name is rewritten here. "Audi: one paragraph" at index 0 becomes
// "0_Audi_one_paragraph".
INSTANTIATE_TEST_SUITE_P(Notes, NoteTest, testing::ValuesIn(kNoteCases), [](const auto& info) {
    std::string name;
    for (const char c : std::string_view(info.param.name)) {
        // Both bytes of a Cyrillic letter fail these ranges, whether char is signed or not, so a
        // run of Russian text shrinks to one underscore: row 4 is named "4_Volkswagen_".
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            name.push_back(c);
        } else if (!name.empty() && name.back() != '_') {
            name.push_back('_');
        }
    }
    // The index keeps names unique even where two rows differ only in characters that were
    // replaced.
    return std::to_string(info.index) + "_" + name;
});

// Every page's note keeps all its words: the same letters and digits in the same order, and no
// line break left inside a paragraph but before a numbered item.
TEST(NoteTest, EveryPageKeepsItsText) {
    // Drops just the characters that reflowing may add, remove or exchange. Working byte by byte
    // is fine for UTF-8, because the bytes of a multi-byte character are never equal to these four
    // ASCII ones.
    const auto letters = [](std::string_view text) {
        std::string out;
        for (const char c : text) {
            if (c != ' ' && c != '-' && c != '\r' && c != '\n') {
                out.push_back(c);
            }
        }
        return out;
    };
    for (const Page* page : Pages()) {
        SCOPED_TRACE(std::string(page->name));
        std::string joined;
        for (const std::string& paragraph : NoteParagraphs(page->note)) {
            EXPECT_EQ(paragraph.find('\r'), std::string::npos);
            // Looks at each line feed in turn; the search goes on one past the last hit, or it
            // would find the same one again.
            for (std::size_t at = paragraph.find('\n'); at != std::string::npos;
                 at = paragraph.find('\n', at + 1)) {
                // A line feed at the very end fails the check without reading out of bounds, since
                // indexing a std::string at its size gives a null character.
                EXPECT_TRUE(paragraph[at + 1] >= '0' && paragraph[at + 1] <= '9')
                    << paragraph.substr(at);
            }
            // No separator is needed between paragraphs, as the comparison below ignores breaks
            // and blanks.
            joined += paragraph;
        }
        EXPECT_EQ(letters(joined), letters(page->note));
    }
}

}  // namespace
}  // namespace vin
