/*
 * Feeds small sets of person and address fields to the functions that join them into one line of
 * text, and compares the results exactly, so that separators and left-out parts count too. Fill
 * gives each TQelFields just the fields its case names, which makes an absent field part of what
 * is tested.
 */
#include "PodmiotyNazwy.h"

#include "QelFields.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace qel;

namespace {

void Fill(TQelFields& pola, const std::map<std::string, std::string>& values)
{
    for (const auto& [name, value] : values) {
        pola.AddField(name, TFieldKind::fkData);
        pola.FieldByName(name).SetAsString(value);
    }
}

} // namespace

TEST(PodmiotyNazwy, NameAndAddressFromFields)
{
    const struct {
        const char* name;
        std::map<std::string, std::string> values;
        const char* adres;
        const char* ulica;
        const char* nazwImieAdres;
    } cases[] = {
        {"full", {{"NAZWISKO", " Kowalski "}, {"IMIE", "Jan"}, {"ADRKODPOCZTOWY", "00-950"},
                  {"ADRMIEJSCOWOSC", "Warszawa"}, {"ADRULICA", "Długa"}, {"ADRDOM", "5"}, {"ADRLOKAL", "7"}},
         "00-950 Warszawa Długa 5 m. 7", "Długa 5 m. 7", "Kowalski Jan, 00-950 Warszawa Długa 5 m. 7"},
        {"lone dash postal code", {{"NAZWISKO", "Nowak"}, {"IMIE", "Anna"}, {"ADRKODPOCZTOWY", "-"},
                                   {"ADRMIEJSCOWOSC", "Łódź"}},
         "Łódź", "", "Nowak Anna, Łódź"},
        {"no address", {{"NAZWISKO", "Nowak"}, {"IMIE", "Anna"}}, "", "", "Nowak Anna"},
        {"flat without street", {{"NAZWISKO", "Nowak"}, {"IMIE", "Anna"}, {"ADRMIEJSCOWOSC", "Wola"}, {"ADRLOKAL", "3"}},
         "Wola 3", "3", "Nowak Anna, Wola 3"},
    };
    // A postal code of "-" counts as none. The flat is introduced by "m." only after a house
    // number: "Długa 5 m. 7", but "Wola 3" where house and street are absent.
    for (const auto& c : cases) {
        TQelFields pola;
        Fill(pola, c.values);
        EXPECT_EQ(AdresZPol(pola), c.adres) << c.name;
        EXPECT_EQ(UlicaDomLokalZPol(pola), c.ulica) << c.name;
        EXPECT_EQ(NazwiskoImieAdresZPol(pola), c.nazwImieAdres) << c.name;
    }
}

TEST(PodmiotyNazwy, ResidenceAndCorrespondenceNeedATown)
{
    TQelFields pola;
    // The MSZ fields have a street and a house but no town, so that address must come out empty.
    Fill(pola, {{"MSZULICA", "Krótka"}, {"MSZDOM", "1"}, {"KORMIEJSCOWOSC", "Radom"}, {"KORKODPOCZTOWY", "26-600"},
                {"KORULICA", "Polna"}, {"KORDOM", "2"}});
    EXPECT_EQ(AdresZamieszkaniaZPol(pola), "");
    EXPECT_EQ(AdresKorespondencyjnyZPol(pola), "26-600 Radom Polna 2");
}
