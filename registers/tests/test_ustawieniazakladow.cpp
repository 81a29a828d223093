// The units form's rules by group, its templates, the MZ-code save check and
// the default laboratory sets, without a window or a database.
#include "UstawieniaZakladow.h"

#include "QelParamList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// Collects the names of the states whose flag is true, in the order StanyGrupyZakladu gives them.
// The tables below compare whole vectors, so a change of that order fails just as a missing state
// does.
std::vector<std::string> Prawdziwe(const std::string& grupa)
{
    std::vector<std::string> out;
    for (const auto& [stan, jest] : StanyGrupyZakladu(grupa))
        if (jest)
            out.push_back(stan);
    return out;
}

TEST(UstawieniaZakladow, TheGroupGivesItsStatesAndPages)
{
    using V = std::vector<std::string>;
    // One group with the states that must be true for it and the pages that must be visible, both
    // in the expected order.
    struct Przypadek {
        const char* grupa;
        V stany;
        V strony;
    };
    // The pages of a group that has none of its own. They also frame each longer list below: the
    // first two open it and the last one closes it.
    const V zawsze{"Dane ogólne", "Adres", "Parametry tekstowo"};
    // The last rows fix how a group is matched. "PO" gets neither the states of "P" nor those of
    // "O", so the group is compared whole and not letter by letter. An unlisted group and an empty
    // one fall back to the three common pages with no true state, while "T" differs from them by
    // MODULOBSLUGI alone.
    const Przypadek przypadki[] = {
        {"P",
         {"MODULOBSLUGI", "DOZODORODDZIALIZBA", "DOZODORODDZIALIZBADIAGZAB", "DOZODORODDZIALIZBADIAGZABREJ",
          "INTERNET", "KOLEJKI", "DOZODOR"},
         {"Dane ogólne", "Adres", "Ustawienia dozodoru", "PACS", "DICOM", "Wykonywane procedury",
          "Badania laboratorium", "Pracownicy", "Parametry tekstowo"}},
        {"O",
         {"MODULOBSLUGI", "ODDZIAL", "DOZODORODDZIALIZBA", "DOZODORODDZIALIZBADIAGZAB",
          "DOZODORODDZIALIZBADIAGZABREJ", "KOLEJKI"},
         {"Dane ogólne", "Adres", "Ustawienia oddziału szpitalnego", "PACS", "DICOM", "Wykonywane procedury",
          "Badania laboratorium", "Pracownicy", "Parametry tekstowo"}},
        {"I",
         {"MODULOBSLUGI", "DOZODORODDZIALIZBA", "DOZODORODDZIALIZBADIAGZAB", "DOZODORODDZIALIZBADIAGZABREJ",
          "IZBAPRZYJEC", "KOLEJKI"},
         {"Dane ogólne", "Adres", "Ustawienia izby przyjęć", "PACS", "DICOM", "Wykonywane procedury",
          "Badania laboratorium", "Pracownicy", "Parametry tekstowo"}},
        {"B",
         {"MODULOBSLUGI", "DOZODORODDZIALIZBA", "DOZODORODDZIALIZBADIAGZAB", "DOZODORODDZIALIZBADIAGZABREJ"},
         {"Dane ogólne", "Adres", "Wykonywane procedury", "Pracownicy", "Parametry tekstowo"}},
        {"D",
         {"MODULOBSLUGI", "DIAGNOSTYKA", "DOZODORODDZIALIZBADIAGZAB", "DOZODORODDZIALIZBADIAGZABREJ", "INTERNET",
          "KOLEJKI"},
         {"Dane ogólne", "Adres", "Ustawienia dozodoru", "PACS", "DICOM", "Wykonywane procedury", "Pracownicy",
          "Parametry tekstowo"}},
        {"Z",
         {"MODULOBSLUGI", "DOZODORODDZIALIZBADIAGZAB", "DOZODORODDZIALIZBADIAGZABREJ", "INTERNET", "KOLEJKI",
          "ZUZUZED"},
         {"Dane ogólne", "Adres", "Ustawienia dozodoru", "Wykonywane procedury", "Pracownicy",
          "Parametry tekstowo"}},
        {"R", {"MODULOBSLUGI", "DOZODORODDZIALIZBADIAGZABREJ"},
         {"Dane ogólne", "Adres", "Badania laboratorium", "Parametry tekstowo"}},
        {"L", {"MODULOBSLUGI", "LABORATORIUM"},
         {"Dane ogólne", "Adres", "Schematy importu", "Wykonywane procedury", "Parametry tekstowo"}},
        {"G", {"MODULOBSLUGI", "MAGAZYN"}, zawsze},
        {"T", {"MODULOBSLUGI"}, zawsze},
        {"A", {}, zawsze},
        {"", {}, zawsze},
        {"PO", {}, zawsze},
    };
    for (const Przypadek& p : przypadki) {
        // The brackets in the message keep the empty group visible when its row fails.
        EXPECT_EQ(Prawdziwe(p.grupa), p.stany) << "[" << p.grupa << "]";
        EXPECT_EQ(WidoczneStronyZakladu(p.grupa), p.strony) << "[" << p.grupa << "]";
    }
    // False states are returned too: "P" has seven true ones among its 13. Leaving the false ones
    // out of the result would break this count though the table above would still pass.
    EXPECT_EQ(StanyGrupyZakladu("P").size(), 13u);
    // The std::string makes this a comparison of text and not of pointers. A field without a group
    // list gives nullptr and not an empty string, so a caller has to test the pointer before
    // reading the letters.
    EXPECT_EQ(GrupyPolaZakladu("INSTALACJA_NFZ"), std::string("RIOBPDZ"));
    EXPECT_EQ(GrupyPolaZakladu("NAZWA"), nullptr);
}

TEST(UstawieniaZakladow, TheUnitsTypeChooserByGroup)
{
    // "G" carries its two choices itself as "code=name" lines and leaves the second member empty.
    // "O", "I", "D", "P" and "Z" do the reverse: a name in the second member and no lines. "R" and
    // the empty group must give an empty TypJednostki.
    const std::pair<const char*, TypJednostki> przypadki[] = {
        {"G", {"Typ magazynu", "", {"M=Materiały (domyślnie)", "L=Farmaceutyczny"}}},
        {"O", {"Rodzaj oddzialu", "TypyOddzialow", {}}},
        {"I", {"Rodzaj izby przyjęć", "TypyIzbyPrzyjec", {}}},
        {"D", {"Rodzaj dozodoru", "TypyDiagnostyki", {}}},
        {"P", {"Rodzaj dozodoru", "TypyDozodorow", {}}},
        {"Z", {"Rodzaj dozodoru", "TypyZuzuzed", {}}},
        {"R", {}},
        {"", {}},
    };
    for (const auto& [grupa, typ] : przypadki)
        EXPECT_EQ(TypJednostkiGrupy(grupa), typ) << "[" << grupa << "]";
}

TEST(UstawieniaZakladow, TemplatesAreAppendedAfterOneEmptyLine)
{
    // Into an empty memo the template goes without a leading empty line, and its last line gets no
    // line break.
    const std::string dicom = DopiszSzablon("", SzablonDICOM());
    EXPECT_EQ(dicom, "[Symbol_urządzenia]\r\nNAME=Nazwa urządzenia\r\nREMOTEHOST=LocalHost\r\nREMOTEPORT=104\r\n"
                     "LOCALPORT=104\r\nREMOTEAE=Nazwa aplikacji serwera - SCP (urządzenie)\r\n"
                     "LOCALAE=Nazwa aplikacji klienta - SCU (TARVEL)\r\n"
                     "RETRIEVEMETHOD=1:C-GET, 2:C-MOVE (domyślnie 1)\r\n"
                     "DESTINATION=Dla C-MOVE identyfikacja programu opisana w urządzeniu");
    // Trailing empty lines of the memo are not doubled.
    EXPECT_EQ(DopiszSzablon("[Moj]\r\nA=1\r\n\r\n", {"[B]", "C=2"}), "[Moj]\r\nA=1\r\n\r\n[B]\r\nC=2");
    // The old text has a bare LF and comes out with CRLF, so the whole memo is rewritten with one
    // kind of line break. The expected tail is built by the same function from an empty memo,
    // which leaves only the joint to be checked here.
    const std::string pacs = DopiszSzablon("[Stary]\nTyp=AGFA", SzablonPACS());
    EXPECT_EQ(pacs, "[Stary]\r\nTyp=AGFA\r\n\r\n" + DopiszSzablon("", SzablonPACS()));
    // Section headers are the lines that start with a bracket. The template has empty lines as
    // well, and front() may not be called on an empty string, hence the test before it.
    std::vector<std::string> sekcje;
    for (const std::string& line : SzablonPACS())
        if (!line.empty() && line.front() == '[')
            sekcje.push_back(line);
    EXPECT_EQ(sekcje, (std::vector<std::string>{"[Agfa]", "[Pixel]", "[Altrs]"}));
    // The fixed line count catches a lost or added line that the header check cannot see.
    EXPECT_EQ(SzablonPACS().size(), 39u);
    EXPECT_EQ(SzablonSchematowImportu().front(), "[SYMBOL]");
    EXPECT_EQ(SzablonSchematowImportu().back(), ".  jsys - kod używany w systemie (IDENT)");
}

TEST(UstawieniaZakladow, TheDefaultMzCodeMustStandInTheList)
{
    // The check reports through its result: this text for a refusal, an empty string for a pass.
    const std::string blad = "Domyślne świadczenie nie występuje w wykazie świadczeń";
    // A list line is compared without its leading dot and without the part from "=" on: ".03.04"
    // matches "03.04", and "01.02=Porada" matches "01.02". An empty code passes whatever the list
    // holds. An empty list passes any code, and a list of nothing but line breaks, as in the last
    // row, counts as empty.
    const std::tuple<const char*, const char*, std::string> przypadki[] = {
        {"01.02", "01.02\n03.04", ""},
        {"03.04", ".01.02\r\n.03.04\r\n", ""},
        {"05.06", "01.02\n03.04", blad},
        {" 05.06 ", "01.02=Porada\n", blad},
        {"01.02", "01.02=Porada\n", ""},
        {"", "01.02", ""},
        {"05.06", "", ""},
        {"05.06", "\r\n", ""},
    };
    for (const auto& [kod, lista, wynik] : przypadki)
        EXPECT_EQ(SprawdzSwiadczenieMZ(kod, lista), wynik) << kod << " / " << lista;
    // Over the settings text as the unit stores it.
    EXPECT_EQ(SprawdzUstawieniaZakladu("[Domyslne]\r\nSwiadczenie_MZ=05.06\r\n[ListaSwiadczenMZ]\r\n.01.02\r\n"), blad);
    // Here the code and the list come from two sections of one text, and the dotted line ".01.02"
    // has to match the undotted setting.
    EXPECT_EQ(SprawdzUstawieniaZakladu("[Domyslne]\r\nSwiadczenie_MZ=01.02\r\n[ListaSwiadczenMZ]\r\n.01.02\r\n"), "");
    // With neither a code nor a list there is nothing to compare, so a unit without settings can
    // be saved.
    EXPECT_EQ(SprawdzUstawieniaZakladu(""), "");
}

TEST(UstawieniaZakladow, TheOlderLaboratoryListBecomesTheBasicSet)
{
    // Test identifiers mapped to their keys; the sets are stored by key, as text.
    const std::map<std::string, std::string> kody{{"MORF@MORF", "11"}, {"GLU@GLU", "12"}};
    TQelParamList stare;
    stare.WriteAsMemo("BadaniaLabDoZlecenia", "MORF@MORF\r\nNIEZNANE@NIEZNANE\r\nGLU@GLU");
    ZestawyLaboratoryjne z = ZestawyBadanLaboratoryjnych(stare, kody);
    EXPECT_EQ(z.Nazwy, std::vector<std::string>{"Zestaw podstawowy"});
    // Each known identifier adds ";" and its key, in the order of the older list: MORF@MORF gives
    // ";11", then GLU@GLU gives ";12". The map's own order would give ";12;11". The unknown
    // identifier between them is left out without an error.
    EXPECT_EQ(z.Zawartosci, std::vector<std::string>{";11;12"});

    TQelParamList nic;
    nic.WriteAsMemo("BadaniaLabDoZlecenia", "NIEZNANE@NIEZNANE");
    z = ZestawyBadanLaboratoryjnych(nic, kody);
    // When no identifier is known the set is still offered, and its content is a lone ";" and not
    // an empty string.
    EXPECT_EQ(z.Zawartosci, std::vector<std::string>{";"});

    // Sets kept already are offered as they are; written back as sections.
    TQelParamList nowe;
    // Names and contents are parallel vectors: "Kontrola" owns ";11;12" and "Cukrzyca" owns "12",
    // so both must keep the same length and order.
    ZapiszZestawyBadanLaboratoryjnych(nowe, {{"Kontrola", "Cukrzyca"}, {";11;12", "12"}});
    EXPECT_EQ(nowe.ReadAsMemo("BadaniaLabDoZleceniaNames"), "Kontrola\nCukrzyca");
    z = ZestawyBadanLaboratoryjnych(nowe, kody);
    EXPECT_EQ(z.Nazwy, (std::vector<std::string>{"Kontrola", "Cukrzyca"}));
    // Contents come back exactly as written; "12" does not gain the leading ";" that the converted
    // set has.
    EXPECT_EQ(z.Zawartosci, (std::vector<std::string>{";11;12", "12"}));
}

} // namespace
