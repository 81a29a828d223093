// The three EDM clinical documents from fixture rows on a database made by
// the updater's scripts: each its golden text and valid against the
// published CDA schema with its extPL r2 extension; the diagnoses section's
// rules, an empty memo section, the ward stays of a discharge summary, the
// letter's further-treatment section, and text that stays data.
// QEL_P1_WRITE_GOLDEN=1 writes the golden files afresh.
#include "P1_DokumentEDM.h"
#include "P1_Firma.h"
#include "P1_Osoby.h"
#include "QelDateTime.h"
#include "QelText.h"
#include "dEDM.h"
#include "support/P1PartiesDatabase.h"
#include "support/PlikiWzorcowe.h"
#include "support/P1Schemas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

using namespace qel;
using namespace qel::p1;
using qel::test::P1PartiesDatabase;
using qel::test::Row;

namespace {

// Feeds the three document builders with rows held in memory and with parties loaded from a
// fixture database, then inspects the XML text they return. Wiersz makes the row callbacks, Wizyta
// a visit that a test can alter column by column. Przygotuj has to run first in a test, because
// Strony dereferences the party objects it creates. The text then goes to golden comparison,
// schema validation, and checks by substring or by Wartosc's element path.
Variant T(const char* s) { return Variant(std::string(s)); }

std::string Golden(const std::string& name, const std::string& text) { return qel::test::PlikWzorcowy(name, text); }

// A column that is not in the map reads as a null Variant, so a builder asking for an omitted
// column sees an empty field, not an error. The lambda copies the map, which lets a row outlive
// the call that listed its columns.
WierszEDM Wiersz(std::map<std::string, Variant> kolumny)
{
    return [kolumny](const std::string& k) {
        auto it = kolumny.find(k);
        return it == kolumny.end() ? Variant() : it->second;
    };
}

std::string Linie(const std::vector<std::string>& v)
{
    std::string out;
    for (const std::string& s : v)
        out += s + "\n";
    return out;
}

// The document parsed back: the text of the first element reached by the
// path of local names, or "(none)".
std::string Wartosc(const std::string& xml, const std::string& sciezka)
{
    P1Document d;
    d.LoadFromXML(xml);
    P1Node n = WezelWgSciezki(d.DocumentElement(), sciezka);
    return n ? n.Text() : std::string("(none)");
}

// A header in brackets opens a section and the lines below it are its text; [LekKier] holds
// name=value lines instead. The place named by LK_skier_spec_gdzie comes back in the letter's
// further-treatment paragraph.
const std::string kPamiecWizyty = "[Inne.WywiadLekarski]\nBól głowy od tygodnia\n[LekKier.LK_opis]\nBadanie neurologiczne "
                                  "bez odchyleń\n[LekKier.LK_wsk_farm]\nParacetamol doraźnie\n[LekKier]\n"
                                  "LK_skier_spec_gdzie=Poradnia neurologiczna\n[LekKier:LK_skier_spec]\n=1\n";

class DokumentyCDA : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the parties that were made from its context.
    P1PartiesDatabase db;
    std::unique_ptr<TP1_Firma> firma;
    std::unique_ptr<TP1_zaklad> zaklad;
    std::unique_ptr<TP1_LekarzPiel> lekarz;
    std::unique_ptr<TP1_Pacjent> pacjent;
    UstawieniaDokumentowEDM u;

    // Rows go in before the objects that read them, and firma is made before zaklad, whose
    // constructor takes it. The argument changes the patient's row alone.
    void Przygotuj(const Row& pacjentZmiany = {})
    {
        db.Firma();
        db.Zaklad();
        db.Osoba();
        db.Pacjent(pacjentZmiany);
        P1Context c = db.Context();
        c.OrgUnitOwner = 1;
        firma = std::make_unique<TP1_Firma>(c, 1);
        zaklad = std::make_unique<TP1_zaklad>(c, *firma, 10);
        lekarz = std::make_unique<TP1_LekarzPiel>(c);
        lekarz->PobierzDane(0, "", true);
        pacjent = std::make_unique<TP1_Pacjent>(c, db.PacjentDataSet(), nullptr, nullptr);
    }
    // Usable only after Przygotuj, since the four pointers are null until then. Version 1 gives
    // the same GUID twice; another version, such as Strony(2), keeps the first and gets a
    // different second one.
    StronyDokumentuEDM Strony(int wersja = 1) const
    {
        return {*firma, *zaklad, *lekarz, *pacjent, wersja, "11111111-2222-4333-8444-555555555555",
                wersja == 1 ? "11111111-2222-4333-8444-555555555555" : "66666666-7777-4888-8999-000000000000"};
    }
    WierszEDM Wizyta(std::map<std::string, Variant> zmiany = {}) const
    {
        // CHOROBAWSP2 is left out, so the diagnoses have a gap: main, first and third
        // accompanying. They must still be numbered OBS_1, OBS_2, OBS_3 without a hole.
        std::map<std::string, Variant> w{{"KLUCZ", Variant(900)},
                                         {"PRZ_DATA", Variant::FromDateTime(EncodeDate(2026, 3, 4))},
                                         {"CHOROBAZAS1", T("G44.2")},
                                         {"OPISCHZAS1", T("Napięciowy ból głowy")},
                                         {"CHOROBAWSP1", T("I10")},
                                         {"OPISCHWSP1", T("Samoistne nadciśnienie")},
                                         {"CHOROBAWSP3", T("E66")},
                                         {"OPISCHWSP3", T("Otyłość")},
                                         {"DANE", Variant(kPamiecWizyty)}};
        // A change overwrites the column or adds it. Mapping one to Variant() empties it, while
        // leaving it out of zmiany keeps the value above.
        for (auto& [k, v] : zmiany)
            w[k] = v;
        return Wiersz(w);
    }
};

} // namespace

TEST_F(DokumentyCDA, EachDocumentIsItsGoldenTextAndValidAgainstThePublishedSchema)
{
    Przygotuj();
    db.Insert("ZAKLADY", {{"KLUCZ", Variant(20)}, {"NAZWA", T("Oddział Chorób Wewnętrznych")}, {"SYMBOL", T("4000")}});
    db.Insert("ZAKLADY", {{"KLUCZ", Variant(21)}, {"NAZWA", T("Oddział Neurologiczny")}, {"SYMBOL", T("4220")}});
    // The stays touch: the first ends on 25 February, the day the second begins. Both carry POBYT
    // 700, the key found in ruch and pobyt.
    db.Insert("RUCHODDZIALOWY", {{"POBYT", Variant(700)}, {"WIZYTA", Variant(1)}, {"ZAKLAD", Variant(20)},
                                 {"PRZ_DATA", Variant::FromDateTime(EncodeDate(2026, 2, 20))},
                                 {"WYP_DATA", Variant::FromDateTime(EncodeDate(2026, 2, 25))}});
    db.Insert("RUCHODDZIALOWY", {{"POBYT", Variant(700)}, {"WIZYTA", Variant(2)}, {"ZAKLAD", Variant(21)},
                                 {"PRZ_DATA", Variant::FromDateTime(EncodeDate(2026, 2, 25))},
                                 {"WYP_DATA", Variant::FromDateTime(EncodeDate(2026, 3, 2))}});
    // The name for discharge mode 2, the WYP_TRYB of ruch. It has to be written before the cases
    // below, whose initialisers already build the documents.
    db.params.WriteAsString("TrybWypisuMZ2002Oddzial", "2", "Wypisanie do domu");
    const WierszEDM ruch = Wiersz({{"POBYT", Variant(700)},
                                   {"PRZ_DATA", Variant::FromDateTime(EncodeDate(2026, 2, 20))},
                                   {"WYP_DATA", Variant::FromDateTime(EncodeDate(2026, 3, 2))},
                                   {"WYP_TRYB", T("2")},
                                   {"CHOROBAZAS1", T("I63.5")},
                                   {"OPISCHZAS1", T("Zawał mózgu")}});
    const WierszEDM pobyt = Wiersz({{"KLUCZ", Variant(700)},
                                    {"WYP_DATA", Variant::FromDateTime(EncodeDate(2026, 3, 2))},
                                    {"DANE", T("[Inne.Rozpoznanie]\nUdar niedokrwienny\n[Inne.Leczenie]\nTrombolizy nie "
                                               "stosowano\n[Inne.Zalecenia]\nRehabilitacja\n[Inne.Skierowania]\n"
                                               "Poradnia neurologiczna\n")}});
    const WierszEDM izba = Wiersz({{"KLUCZ", Variant(800)},
                                   {"ZGL_DATA", Variant::FromDateTime(EncodeDate(2026, 3, 3))},
                                   {"CHOROBAZAS1", T("R51")},
                                   {"OPISCHZAS1", T("Ból głowy")},
                                   {"DANE", T("[Inne.PowodZgloszenia]\nBól głowy\n[Inne.PowodOdmowy]\nBrak wskazań do "
                                              "hospitalizacji\n")}});
    struct Case {
        const char* plik;
        std::string tekst;
    } cases[] = {
        {"cda_ilk.xml", InfoDlaLekKierujacego(Strony(), Wizyta(), u)},
        {"cda_ils.xml", InfoPobytuSzpitalnego(Strony(2), "Stan ogólny dobry.\nWypisana do domu.", ruch, pobyt,
                                              *db.session, db.params, u)},
        {"cda_odp.xml", OdmowaPrzyjecia(Strony(), izba, u)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plik);
        EXPECT_EQ(c.tekst, Golden(c.plik, c.tekst));
        EXPECT_EQ(Linie(qel::test::ValidateP1Document(c.tekst)), "");
        EXPECT_EQ(c.tekst.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?xml-stylesheet href=\"CDA_PL_IG_1.3.1.xsl\" "
                                "type=\"text/xsl\"?>", 0),
                  0u);
        // An xmlns="" appears when an element without a namespace is put under one that has it;
        // such an element would fall out of the CDA namespace.
        EXPECT_EQ(c.tekst.find("xmlns=\"\""), std::string::npos);
    }
    // The ward stays in order of the movements, each an item and an encounter.
    EXPECT_NE(cases[1].tekst.find("<item ID=\"ENC_1\">20.02.2026 - 25.02.2026 Oddział Chorób Wewnętrznych</item>\r\n"
                                  "<item ID=\"ENC_2\">25.02.2026 - 02.03.2026 Oddział Neurologiczny</item>"),
              std::string::npos);
    // The element is there but has no text, otherwise Wartosc would give "(none)". Its meaning
    // sits in attributes, one of which the next check finds.
    EXPECT_EQ(Wartosc(cases[1].tekst, "componentOf.encompassingEncounter.dischargeDispositionCode"), "");
    EXPECT_NE(cases[1].tekst.find("displayName=\"Wypisanie do domu\""), std::string::npos);
    // The letter's further treatment is a section of its own.
    EXPECT_NE(cases[0].tekst.find("<title>Wskazówki dla lekarza kierującego - dalsze postępowanie</title>\r\n<text>\r\n"
                                  "<paragraph>wymaga dalszego leczenia w poradni specjalistycznej : Poradnia "
                                  "neurologiczna</paragraph>"),
              std::string::npos);
}

TEST_F(DokumentyCDA, TheDiagnosesSectionKeepsItsRules)
{
    Przygotuj();
    // akapit is compared whole, wpisy is only looked for after the title. Nulling the codes is
    // enough to drop accompanying diagnoses: in the first case OPISCHWSP1 and OPISCHWSP3 keep
    // their texts, yet the paragraph is empty. Without a main diagnosis the code element keeps the
    // ICD-10 system but has no code attribute, and the remaining E66 moves up to OBS_1.
    struct Case {
        const char* nazwa;
        std::map<std::string, Variant> zmiany;
        std::string akapit, wpisy;
    } cases[] = {
        {"bez rozpoznan",
         {{"CHOROBAZAS1", Variant()}, {"OPISCHZAS1", Variant()}, {"CHOROBAWSP1", Variant()}, {"CHOROBAWSP3", Variant()}},
         "<paragraph/>",
         "<code codeSystem=\"2.16.840.1.113883.6.3\" codeSystemName=\"icd10\"/>"},
        {"bez zasadniczego",
         {{"CHOROBAZAS1", Variant()}, {"OPISCHZAS1", Variant()}, {"CHOROBAWSP1", Variant()}},
         "<paragraph>\r\n<content ID=\"OBS_1\">E66 Otyłość</content>\r\n</paragraph>",
         "<code codeSystem=\"2.16.840.1.113883.6.3\" codeSystemName=\"icd10\"/>"},
        {"trzy",
         {},
         "<paragraph>\r\n<content ID=\"OBS_1\">G44.2 Napięciowy ból głowy</content>\r\n<content ID=\"OBS_2\">\r\n<br/>\n"
         "I10 Samoistne nadciśnienie</content>\r\n<content ID=\"OBS_3\">\r\n<br/>\nE66 Otyłość</content>\r\n</paragraph>",
         "<code code=\"G44.2\" codeSystem=\"2.16.840.1.113883.6.3\" codeSystemName=\"icd10\" displayName=\"Napięciowy ból "
         "głowy\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        const std::string t = InfoDlaLekKierujacego(Strony(), Wizyta(c.zmiany), u);
        const std::size_t s = t.find("<title>Rozpoznania (wg ICD-10)</title>");
        ASSERT_NE(s, std::string::npos);
        // 38 is the length of the title element searched for above, so the piece compared runs
        // from just after it up to the closing text tag.
        EXPECT_EQ(t.substr(s + 38, t.find("</text>", s) - s - 38), "\r\n<text>\r\n" + c.akapit + "\r\n");
        EXPECT_NE(t.find(c.wpisy, s), std::string::npos);
        EXPECT_NE(t.find("<reference value=\"#OBS_1\"/>", s), std::string::npos);
        // The two cases that name CHOROBAWSP1 set it to null and leave at most one diagnosis; the
        // third names no column and has three. So a second observation is due exactly when the map
        // lacks that key.
        EXPECT_EQ(t.find("#OBS_2") != std::string::npos, c.zmiany.count("CHOROBAWSP1") == 0);
        EXPECT_EQ(Linie(qel::test::ValidateP1Document(t)), "");
    }
}

TEST_F(DokumentyCDA, AnEmptyMemoSectionGivesAnEmptyTextAndNamesStayData)
{
    Przygotuj({{"NAZWISKO", T("Nowak & <Syn>")}});
    // The memo has a section header with nothing below it and none of the [LekKier] values, so the
    // guidance section stays with an empty text while the further-treatment section is left out.
    const std::string t = InfoDlaLekKierujacego(Strony(), Wizyta({{"DANE", T("[LekKier.LK_wsk_diag]\n")},
                                                                  {"OPISCHZAS1", T("Ból <ostry> & nagły")}}),
                                                u);
    EXPECT_NE(t.find("<title>Wytyczne dotyczące dalszego postępowania medycznego</title>\r\n<text/>"), std::string::npos);
    EXPECT_EQ(t.find("dalsze postępowanie"), std::string::npos);
    // In the name the ampersand becomes a hyphen, while the angle brackets come through as text
    // and not as markup.
    EXPECT_EQ(Wartosc(t, "recordTarget.patientRole.patient.name.family"), "Nowak - <Syn>");
    // In a diagnosis each sign turns into a word with a space on both sides: < into " mniejsze ",
    // > into " większe ", & into " i ". The spaces of the input stay, hence two before "mniejsze",
    // three before "i" and two after it.
    EXPECT_EQ(Wartosc(t, "component.structuredBody.component.section.text.paragraph.content"),
              "G44.2 Ból  mniejsze ostry większe   i  nagły");
    EXPECT_EQ(Linie(qel::test::ValidateP1Document(t)), "");
}
