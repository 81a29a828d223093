// E-referrals built from order rows with the parties of a database made by
// the updater's scripts: one golden document per kind and the cancellation,
// each valid against the published CDA schema of its level, then the rules of
// the referral data and the documents one by one, by their exact texts.
// QEL_P1_WRITE_GOLDEN=1 writes the golden files afresh.
#include "P1_Skierowania.h"
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "support/P1PartiesDatabase.h"
#include "support/P1Schemas.h"
#include "support/ZlecenieSkierowania.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>

using namespace qel;
using qel::test::P1PartiesDatabase;
using qel::test::Row;

namespace {

using qel::test::Pola;
using qel::test::Wizyta;
using qel::test::Zlecenie;

std::string GoldenPath(const std::string& name) { return std::string(QEL_TEST_DATA_DIR) + "/" + name + ".xml"; }

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

const char* const kDaneSpecjalisty = "[Skierowanie]\n"
                                     "Spc_rodzaj=Proszę o udzielenie konsultacji specjalistycznej.\n"
                                     "Spc_poradnia_kod=1010\n"
                                     "Spc_poradnia=Poradnia alergologiczna\n"
                                     "Spc_pilnosc=RUTYNOWE\n"
                                     "[Skierowanie.Spc_cel]\nOcena leczenia\n"
                                     "[Skierowanie.Spc_wykonano]\nSpirometria\nMorfologia\n";

const char* const kDaneBadania = "[Skierowanie]\n"
                                 "Spc_rodzaj=Proszę o objęcie leczeniem w poradni specjalistycznej.\n"
                                 "Dgn_poradnia_kod=7950\n"
                                 "Dgn_poradnia=Pracownia diagnostyki obrazowej\n"
                                 "Dgn_pilnosc=PILNE!\n"
                                 "[Skierowanie.Dgn_rodzaj]\nRTG klatki piersiowej\n"
                                 "[Skierowanie.Dgn_cel]\nWykluczenie zapalenia płuc\n";

const char* const kDaneRehabilitacji = "[Skierowanie]\n"
                                       "Dgn_poradnia_kod=1300\n"
                                       "Dgn_poradnia=Poradnia rehabilitacyjna\n"
                                       "[Skierowanie.Dgn_rodzaj]\nRehabilitacja lecznicza\n"
                                       "[Rehabilitacja]\n"
                                       "RehRodzaj1=Laseroterapia\nRehIlosc1=10\n"
                                       "RehRodzaj3=Kinezyterapia\nRehIlosc3=5\n"
                                       "[Rehabilitacja.RehParametry1]\n5 J/cm2\n"
                                       "[Rehabilitacja.RehOkolica1]\nkolano lewe\n"
                                       "[Rehabilitacja.RehParametry3]\nćwiczenia czynne\n"
                                       "[Rehabilitacja.RehOkolica3]\nkręgosłup L\n";

const char* const kDaneSzpitala = "[Skierowanie]\n"
                                  "Szp_oddzial_kod=4000\n"
                                  "Szp_oddzial=Oddział chorób wewnętrznych\n"
                                  "Szp_pilnosc=PILNE!\n"
                                  "[Skierowanie.Szp_opis]\nDiagnostyka duszności\n";

class Skierowania : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetP1Wire(P1WireValues());
        db_.Firma();
        db_.Zaklad();
        db_.Osoba();
        db_.Pacjent();
    }

    // The parties of the base rows, loaded the way the exchange loads them.
    struct Parties {
        explicit Parties(P1PartiesDatabase& db)
            : ctx(db.Context()), firma(ctx), zaklad(ctx, firma), lekarz(ctx), pacjent(ctx, db.PacjentDataSet(), nullptr, nullptr)
        {
        }
        P1Context ctx;
        TP1_Firma firma;
        TP1_zaklad zaklad;
        TP1_LekarzPiel lekarz;
        TP1_Pacjent pacjent;
        StronySkierowania Strony() const { return {firma, zaklad, lekarz, pacjent}; }
    };

    std::unique_ptr<Parties> Load()
    {
        auto p = std::make_unique<Parties>(db_);
        p->lekarz.PobierzDane(100, "", false);
        return p;
    }

    std::string Build(RodzajSkierowania kind, const TP1_Zlecenie& z, const std::string& title = {})
    {
        auto p = Load();
        P1Document doc;
        return ZbudujSkierowanie(doc, kind, p->Strony(), z, title);
    }

    // Stops with the message before the caller's tree is touched.
    void ExpectRefusedBeforeTheDocument(const TP1_Zlecenie& z, const std::string& message)
    {
        P1Document doc;
        doc.CreateDocumentElement("nietkniety");
        auto p = Load();
        try {
            ZbudujSkierowanie(doc, RodzajSkierowania::Specjalistyka, p->Strony(), z);
            ADD_FAILURE() << "built";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_EQ(doc.DocumentElement().LocalName(), "nietkniety");
    }

    P1PartiesDatabase db_;
};

struct GoldenCase {
    const char* name;
    RodzajSkierowania kind;
    const char* dane;
    Pola order;
    Pola visit;
    const char* title;
};

TEST_F(Skierowania, EachKindAndTheCancellationMatchItsGoldenDocumentAndTheSchema)
{
    const bool write = std::getenv("QEL_P1_WRITE_GOLDEN") != nullptr;
    const GoldenCase cases[] = {
        {"skierowanie_specjalistyka", RodzajSkierowania::Specjalistyka, kDaneSpecjalisty, {},
         {{"CHOROBAWSP1", "L20"}, {"OpisChWsp1", "Atopowe zapalenie skóry"}}, ""},
        {"skierowanie_badanie_pilne", RodzajSkierowania::DiagZab, kDaneBadania,
         {{"CHOROBA", "R06.0"}, {"OpisChoroby", "Duszność"}, {"MKPM", "87.440"}, {"OpisProcedury", "RTG klatki piersiowej"}},
         {}, kTytulSkierBadanie},
        {"skierowanie_rehabilitacja", RodzajSkierowania::DiagZab, kDaneRehabilitacji,
         {{"DOK_UBEZP_TYP_INSTYTUCJI", "P"}}, {}, kTytulSkierRehabilitacja},
        {"skierowanie_do_szpitala", RodzajSkierowania::DoSzpitala, kDaneSzpitala, {{"WEWNETRZNE", "T"}}, {}, ""},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pola order = c.order;
        order["DANE"] = c.dane;
        auto zl = Zlecenie(order);
        auto wz = Wizyta(c.visit);
        TP1_Zlecenie z(*zl, wz.get());
        const std::string xml = Build(c.kind, z, c.title);
        if (write)
            std::ofstream(GoldenPath(c.name), std::ios::binary) << xml;
        EXPECT_EQ(xml, ReadFile(GoldenPath(c.name)));
        const std::vector<std::string> errors = qel::test::ValidateP1Document(xml);
        EXPECT_TRUE(errors.empty()) << JoinLines(errors);
    }
    // The cancellation of the referral of 5 March 2021, made on 9 March.
    auto zl = Zlecenie({{"DANE", kDaneSpecjalisty}});
    auto wz = Wizyta();
    TP1_Zlecenie z(*zl, wz.get());
    auto p = Load();
    P1Document doc;
    const std::string xml = ZbudujAnulowanieSkierowania(doc, p->Strony(), z, EncodeDate(2021, 3, 9));
    if (write)
        std::ofstream(GoldenPath("anulowanie_skierowania"), std::ios::binary) << xml;
    EXPECT_EQ(xml, ReadFile(GoldenPath("anulowanie_skierowania")));
    const std::vector<std::string> errors = qel::test::ValidateP1Document(xml);
    EXPECT_TRUE(errors.empty()) << JoinLines(errors);
    const NumerAnulowanegoSkierowania numer = NumerSkierowaniaDoAnulowania(p->firma, z);
    EXPECT_EQ(numer.root, "2.16.840.1.113883.3.4424.2.7.123.4.1");
    EXPECT_EQ(numer.extension, "S000000000000000001234");
}

// Where a text holds something of the expected piece, the piece is located
// first: the whole document is the golden test's.
std::string Between(const std::string& text, const std::string& from, const std::string& to)
{
    const auto a = text.find(from);
    if (a == std::string::npos)
        return "<missing " + from + ">";
    const auto b = text.find(to, a + from.size());
    if (b == std::string::npos)
        return "<missing " + to + ">";
    return text.substr(a, b + to.size() - a);
}

TEST_F(Skierowania, TheReferralNumberIsSAndTheKeyPaddedTo21Digits)
{
    EXPECT_EQ(TP1_Zlecenie::NumerSkierowania(1234), "S000000000000000001234");
    auto zl = Zlecenie({}, 1234);
    TP1_Zlecenie z(*zl, nullptr);
    EXPECT_EQ(z.NrSkierowania(), "S000000000000000001234");
    EXPECT_EQ(z.NrSkierowania().size(), 22u);
}

TEST_F(Skierowania, DiagnosisRules)
{
    struct Case {
        const char* name;
        Pola order;
        Pola visit;
        bool withVisit;
        std::string zlec, zas1, wsp1, errors;
        std::string paragraph;     // the diagnoses' paragraph
        std::string principal;     // the code of the principal entry
        std::string secondary;     // of the secondary entry, "" for none
    };
    const Case cases[] = {
        {"order equals main, internal N", {}, {{"CHOROBAWSP1", "L20"}, {"OpisChWsp1", "AZS"}}, true, "", "J45.0", "L20",
         "",
         "<paragraph>\r\n<content ID=\"OBS_1\">J45.0 Astma z przewagą alergii</content>\r\n<content ID=\"OBS_2\">L20 "
         "AZS</content>\r\n</paragraph>",
         "J45.0", "L20"},
        {"order differs, internal N", {{"CHOROBA", "R06.0"}, {"OpisChoroby", "Duszność"}},
         {{"CHOROBAWSP1", "L20"}, {"OpisChWsp1", "AZS"}}, true, "R06.0", "J45.0", "L20", "",
         "<paragraph>\r\n<content ID=\"OBS_1\">R06.0 Duszność</content>\r\n<content ID=\"OBS_2\">J45.0 Astma z "
         "przewagą alergii</content>\r\n<content ID=\"OBS_3\">L20 AZS</content>\r\n</paragraph>",
         "R06.0", "J45.0"},
        {"internal T", {{"WEWNETRZNE", "T"}}, {{"CHOROBAWSP1", "L20"}}, true, "J45.0", "", "", "",
         "<paragraph>\r\n<content ID=\"OBS_1\">J45.0 Astma z przewagą alergii</content>\r\n</paragraph>", "J45.0", ""},
        {"no diagnosis", {{"CHOROBA", ""}}, {{"CHOROBAZAS1", ""}}, true, "", "", "", kBrakDanychRozpoznania, "", "", ""},
        {"no visit row", {{"CHOROBA", ""}}, {}, false, "", "", "", kBrakDanychRozpoznania, "", "", ""},
        {"only coexisting", {{"CHOROBA", ""}}, {{"CHOROBAZAS1", ""}, {"CHOROBAWSP2", "L20"}}, true, "", "", "",
         kBrakRozpoznaniaZasadniczego, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pola order = c.order;
        order["DANE"] = kDaneSpecjalisty;
        auto zl = Zlecenie(order);
        auto wz = Wizyta(c.visit);
        TP1_Zlecenie z(*zl, c.withVisit ? wz.get() : nullptr);
        EXPECT_EQ(z.Zlec(), c.zlec);
        EXPECT_EQ(z.Zas1(), c.zas1);
        EXPECT_EQ(z.Wsp(1), c.wsp1);
        EXPECT_EQ(z.TekstBledow(), c.errors);
        if (!c.errors.empty()) {
            ExpectRefusedBeforeTheDocument(z, c.errors);
            continue;
        }
        const std::string xml = Build(RodzajSkierowania::Specjalistyka, z);
        EXPECT_EQ(Between(xml, "<paragraph>", "</paragraph>"), c.paragraph);
        EXPECT_EQ(Between(Between(xml, "13.10.4.1\"/>", "</entry>"), "<observation", "/>"),
                  "<observation classCode=\"OBS\" moodCode=\"EVN\">\r\n<code code=\"" + c.principal +
                      "\" codeSystem=\"2.16.840.1.113883.6.3\" codeSystemName=\"icd10\" displayName=\"" +
                      (c.principal == "R06.0" ? "Duszność" : "Astma z przewagą alergii") + "\"/>");
        if (c.secondary.empty()) {
            EXPECT_EQ(xml.find("13.10.4.2"), std::string::npos);
        } else {
            const std::string entry = Between(xml, "13.10.4.2\"/>", "</entry>");
            EXPECT_NE(entry.find("<code code=\"" + c.secondary + "\""), std::string::npos) << entry;
            EXPECT_NE(entry.find("<reference value=\"#OBS_2\"/>"), std::string::npos) << entry;
        }
    }
}

TEST_F(Skierowania, TheClassFollowsTheSpecialistKindForEveryKind)
{
    struct Case {
        const char* rodzaj;
        const char* kod;
        const char* opis;
    };
    const Case cases[] = {
        {"Proszę o udzielenie konsultacji specjalistycznej.", "02.11", kKlasaKonsultacja},
        {"Proszę o objęcie leczeniem w poradni specjalistycznej.", "02.10", kKlasaBadanieLeczenie},
    };
    for (const Case& c : cases) {
        for (RodzajSkierowania kind :
             {RodzajSkierowania::Specjalistyka, RodzajSkierowania::DiagZab, RodzajSkierowania::DoSzpitala}) {
            SCOPED_TRACE(std::string(c.rodzaj) + " " + std::to_string(static_cast<int>(kind)));
            const std::string dane = std::string("[Skierowanie]\nSpc_rodzaj=") + c.rodzaj +
                                     "\nSpc_poradnia_kod=1010\nSpc_poradnia=P\nDgn_poradnia_kod=1\nDgn_poradnia=D\n"
                                     "Szp_oddzial_kod=4000\nSzp_oddzial=O\n[Skierowanie.Dgn_rodzaj]\nRTG\n"
                                     "[Skierowanie.Szp_opis]\nOpis\n";
            auto zl = Zlecenie({{"DANE", dane}});
            TP1_Zlecenie z(*zl, Wizyta().get());
            EXPECT_EQ(z.RodzajKod(), c.kod);
            const std::string xml = Build(kind, z, kTytulSkierZabieg);
            EXPECT_EQ(Between(xml, "<translation", "/>"),
                      std::string("<translation code=\"") + c.kod +
                          "\" codeSystem=\"2.16.840.1.113883.3.4424.11.1.32\" codeSystemName=\"KLAS_DOK_P1\" "
                          "displayName=\"" + c.opis + "\"/>");
        }
    }
}

TEST_F(Skierowania, UrgencyOfATestReferral)
{
    struct Case {
        const char* pilnosc;
        std::string enc;
        bool block;
    };
    const Case cases[] = {
        {"PILNE!", "<paragraph ID=\"ENC_1\">RTG<br/>\nPILNE!<br/>\n</paragraph>", true},
        {"RUTYNOWE", "<paragraph ID=\"ENC_1\">RTG<br/>\nRUTYNOWE<br/>\n</paragraph>", false},
        {"", "<paragraph ID=\"ENC_1\">RTG</paragraph>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pilnosc);
        const std::string dane = std::string("[Skierowanie]\nDgn_poradnia_kod=1\nDgn_poradnia=D\nDgn_pilnosc=") +
                                 c.pilnosc + "\n[Skierowanie.Dgn_rodzaj]\nRTG\n";
        auto zl = Zlecenie({{"DANE", dane}});
        TP1_Zlecenie z(*zl, Wizyta().get());
        EXPECT_EQ(z.Opis_diag(), c.pilnosc[0] ? "RTG<br/>\r\n" + std::string(c.pilnosc) + "<br/>\r\n" : "RTG");
        const std::string xml = Build(RodzajSkierowania::DiagZab, z, kTytulSkierBadanie);
        EXPECT_EQ(Between(xml, "<paragraph ID=\"ENC_1\">", "</paragraph>"), c.enc);
        if (c.block) {
            EXPECT_EQ(Between(xml, "<inFulfillmentOf>", "</inFulfillmentOf>"),
                      "<inFulfillmentOf>\r\n<order>\r\n<id root=\"2.16.840.1.113883.3.4424.2.7.123.4.1\" "
                      "extension=\"S000000000000000001234\"/>\r\n<priorityCode code=\"UR\" "
                      "codeSystem=\"2.16.840.1.113883.3.4424.13.11.26\"/>\r\n</order>\r\n</inFulfillmentOf>");
        } else {
            EXPECT_EQ(xml.find("inFulfillmentOf"), std::string::npos);
        }
    }
}

TEST_F(Skierowania, RehabilitationEntriesAreRenumberedWithoutGaps)
{
    auto zl = Zlecenie({{"DANE", kDaneRehabilitacji}});
    TP1_Zlecenie z(*zl, Wizyta().get());
    EXPECT_EQ(z.Rehab_ilosc(), 2);
    const TQelParamList& r = z.Rehab_dane();
    const std::vector<std::string> got = {r.ReadAsString("1", "RehRodzaj"), r.ReadAsString("1", "RehIlosc"),
                                          r.ReadAsMemo("1.RehParametry"),  r.ReadAsMemo("1.RehOkolica"),
                                          r.ReadAsString("2", "RehRodzaj"), r.ReadAsString("2", "RehIlosc"),
                                          r.ReadAsMemo("2.RehParametry"),  r.ReadAsMemo("2.RehOkolica")};
    const std::vector<std::string> expected = {"Laseroterapia", "10", "5 J/cm2",          "kolano lewe",
                                               "Kinezyterapia", "5",  "ćwiczenia czynne", "kręgosłup L"};
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(r.IsSection("3"));
    const std::string xml = Build(RodzajSkierowania::DiagZab, z, kTytulSkierRehabilitacja);
    EXPECT_EQ(Between(xml, "<title>Dane rehabilitacji</title>", "</text>"),
              "<title>Dane rehabilitacji</title>\r\n<text>\r\n<paragraph>Laseroterapia, ilość : 10, parametry : 5 "
              "J/cm2, okolica ciała : kolano lewe</paragraph>\r\n<paragraph>Kinezyterapia, ilość : 5, parametry : "
              "ćwiczenia czynne, okolica ciała : kręgosłup L</paragraph>\r\n</text>");
}

TEST_F(Skierowania, SectionsOfATestReferral)
{
    const std::string bez = "[Skierowanie]\nDgn_poradnia_kod=1\nDgn_poradnia=D\n[Skierowanie.Dgn_rodzaj]\nRTG\n";
    auto count = [](const std::string& xml) {
        std::size_t n = 0;
        for (auto at = xml.find("<section>"); at != std::string::npos; at = xml.find("<section>", at + 1))
            ++n;
        return n;
    };
    auto zl = Zlecenie({{"DANE", bez}});
    TP1_Zlecenie z(*zl, Wizyta().get());
    EXPECT_EQ(count(Build(RodzajSkierowania::DiagZab, z, kTytulSkierBadanie)), 2u);
    auto zl2 = Zlecenie({{"DANE", bez + "[Rehabilitacja]\nRehRodzaj2=Krioterapia\n"}});
    TP1_Zlecenie z2(*zl2, Wizyta().get());
    const std::string xml = Build(RodzajSkierowania::DiagZab, z2, TytulSkierowaniaDiagZab("DGN"));
    EXPECT_EQ(count(xml), 3u);
    EXPECT_EQ(Between(xml, "<title>Dane rehabilitacji</title>", "</text>"),
              "<title>Dane rehabilitacji</title>\r\n<text>\r\n<paragraph>Krioterapia</paragraph>\r\n</text>");
}

TEST_F(Skierowania, AProcedureWithoutADescriptionIsLeftOut)
{
    const std::string dane = "[Skierowanie]\nDgn_poradnia_kod=1\nDgn_poradnia=D\n[Skierowanie.Dgn_rodzaj]\nRTG\n";
    auto zl = Zlecenie({{"DANE", dane}, {"MKPM", "87.440"}, {"OpisProcedury", ""}});
    TP1_Zlecenie z(*zl, Wizyta().get());
    const std::string xml = Build(RodzajSkierowania::DiagZab, z, kTytulSkierBadanie);
    EXPECT_EQ(xml.find("PROC_1"), std::string::npos);
    EXPECT_EQ(xml.find("entryRelationship"), std::string::npos);
}

TEST_F(Skierowania, ThePayerParticipant)
{
    struct Case {
        const char* name;
        const char* kasa;
        const char* typ;
        bool payer;
    };
    const Case cases[] = {
        {"branch 07", "07", "", true},
        {"patient X", "X", "", false},
        {"institution P", "07", "P", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db_.Exec("UPDATE PACJENCI SET KASACHORYCH = ? WHERE KLUCZ = 1000", {Variant(std::string(c.kasa))});
        auto zl = Zlecenie({{"DANE", kDaneSpecjalisty}, {"DOK_UBEZP_TYP_INSTYTUCJI", c.typ}});
        TP1_Zlecenie z(*zl, Wizyta().get());
        const std::string xml = Build(RodzajSkierowania::Specjalistyka, z);
        if (c.payer) {
            EXPECT_EQ(Between(xml, "<participant", "</participant>"),
                      "<participant typeCode=\"IND\">\r\n<templateId root=\"2.16.840.1.113883.3.4424.13.10.2.19\"/>"
                      "\r\n<associatedEntity classCode=\"UNDWRT\">\r\n<id root=\"2.16.840.1.113883.3.4424.3.1\" "
                      "extension=\"07\" displayable=\"true\"/>\r\n</associatedEntity>\r\n</participant>");
        } else {
            EXPECT_EQ(xml.find("<participant"), std::string::npos);
        }
    }
}

// Order texts pass PlainXmlText; what the registers hold stays text: the
// signed document is well-formed and says what was stored.
TEST_F(Skierowania, MarkupCharactersStayText)
{
    db_.Exec("UPDATE PACJENCI SET MSZULICA = ? WHERE KLUCZ = 1000", {Variant(std::string("ul. <Polna> & Co"))});
    const std::string dane = "[Skierowanie]\nSpc_rodzaj=Konsultacja & ocena\nSpc_poradnia_kod=1010\n"
                             "Spc_poradnia=Poradnia <A&B>\n";
    auto zl = Zlecenie({{"DANE", dane}, {"OpisChoroby", "Astma <ciężka> & przewlekła"}, {"CHOROBA", "J45.9"}});
    TP1_Zlecenie z(*zl, Wizyta().get());
    EXPECT_EQ(z.Opis_spec(), "Konsultacja  i  ocena");
    const std::string xml = Build(RodzajSkierowania::Specjalistyka, z);
    EXPECT_EQ(Between(xml, "<paragraph ID=\"ENC_1\">", "</paragraph>"),
              "<paragraph ID=\"ENC_1\">Konsultacja  i  ocena</paragraph>");
    EXPECT_EQ(Between(xml, "<content ID=\"OBS_1\">", "</content>"),
              "<content ID=\"OBS_1\">J45.9 Astma  mniejsze ciężka większe   i  przewlekła</content>");
    // "<" and ">" of a register text stay text; an "&" is sent as "-", as on
    // every P1 document.
    EXPECT_EQ(Between(xml, "Skierowanie do : ", "</paragraph>"),
              "Skierowanie do : Poradnia &lt;A-B&gt;</paragraph>");
    EXPECT_NE(xml.find("ul. &lt;Polna&gt; - Co"), std::string::npos);
    P1Document back;
    back.LoadFromXML(xml);
    EXPECT_TRUE(qel::test::ValidateP1Document(xml).empty());
}

TEST_F(Skierowania, ATargetAndADescriptionAreRequired)
{
    struct Case {
        const char* dane;
        const char* message;
    };
    const Case cases[] = {
        {"[Skierowanie]\nSpc_rodzaj=Opis\nSpc_poradnia=P\n", kBrakGdzieSkierowanie},
        {"[Skierowanie]\nSpc_rodzaj=Opis\nSpc_poradnia_kod=1\n", kBrakGdzieSkierowanie},
        {"[Skierowanie]\nSpc_poradnia_kod=1\nSpc_poradnia=P\n", kBrakOpisuSkierowania},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dane);
        auto zl = Zlecenie({{"DANE", c.dane}});
        TP1_Zlecenie z(*zl, Wizyta().get());
        ExpectRefusedBeforeTheDocument(z, c.message);
    }
}

TEST_F(Skierowania, TheCancellationCarriesTheDayItIsMadeAndTheReferralsDate)
{
    auto zl = Zlecenie({{"DANE", kDaneSpecjalisty}}, 77, EncodeDate(2021, 3, 5));
    TP1_Zlecenie z(*zl, Wizyta().get());
    auto p = Load();
    P1Document doc;
    const std::string xml = ZbudujAnulowanieSkierowania(doc, p->Strony(), z, EncodeDate(2021, 4, 1));
    EXPECT_EQ(Between(xml, "<title>", "<languageCode"),
              "<title>Dokument anulujący</title>\r\n<effectiveTime value=\"20210401\"/>\r\n<confidentialityCode "
              "code=\"N\" codeSystem=\"2.16.840.1.113883.5.25\"/>\r\n<languageCode");
    EXPECT_EQ(Between(xml, "<text>", "</text>"),
              "<text>\r\n<paragraph>Proszę o anulowanie dokumentu:</paragraph>\r\n<paragraph>\r\n<caption>Tytuł:"
              "</caption> Skierowanie</paragraph>\r\n<paragraph>\r\n<caption>Data wystawienia:</caption>05.03.2021"
              "</paragraph>\r\n<paragraph>\r\n<caption>Identyfikator:</caption>S000000000000000000077</paragraph>"
              "\r\n</text>");
    EXPECT_EQ(Between(xml, "<id root=\"2.16.840.1.113883.3.4424.2.7.123.4.9\"", "/>"),
              "<id root=\"2.16.840.1.113883.3.4424.2.7.123.4.9\" extension=\"S000000000000000000077\" "
              "displayable=\"true\"/>");
    EXPECT_EQ(Between(xml, "<setId", "/>"),
              "<setId root=\"2.16.840.1.113883.3.4424.2.7.123.4.2\" extension=\"S000000000000000000077\"/>");
}

TEST_F(Skierowania, TheDocumentTextStartsWithTheDeclarationAndTheStylesheet)
{
    auto zl = Zlecenie({{"DANE", kDaneSpecjalisty}});
    TP1_Zlecenie z(*zl, Wizyta().get());
    const std::string xml = Build(RodzajSkierowania::Specjalistyka, z);
    const std::string start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?xml-stylesheet "
                              "href=\"CDA_PL_IG_1.3.1.xsl\" type=\"text/xsl\"?>\r\n<ClinicalDocument ";
    EXPECT_EQ(xml.substr(0, start.size()), start);
    EXPECT_EQ(xml.find("xmlns=\"\""), std::string::npos);
    EXPECT_EQ(xml.find("><"), std::string::npos);
    EXPECT_EQ(xml.find("&#13;"), std::string::npos);
    EXPECT_EQ(Between(xml, "Skierowanie do : ", "</paragraph>"),
              "Skierowanie do : Poradnia alergologiczna<br/>\nOcena leczenia</paragraph>");
    EXPECT_EQ(Between(xml, "Badania dotychczas", "</paragraph>"),
              "Badania dotychczas wykonane: <br/>\nSpirometria\nMorfologia</paragraph>");
}

TEST_F(Skierowania, TheTitleOfEachKind)
{
    const std::string dane = "[Skierowanie]\nSpc_rodzaj=Opis\nSpc_poradnia_kod=1010\nSpc_poradnia=P\n"
                             "Dgn_poradnia_kod=1\nDgn_poradnia=D\nSzp_oddzial_kod=4000\nSzp_oddzial=O\n"
                             "[Skierowanie.Dgn_rodzaj]\nRTG\n[Skierowanie.Szp_opis]\nOpis\n";
    struct Case {
        RodzajSkierowania kind;
        const char* rodzaj;   // of a test, procedure or rehabilitation referral
        const char* title;
    };
    const Case cases[] = {
        {RodzajSkierowania::Specjalistyka, "", "Skierowanie do poradni specjalistycznej"},
        {RodzajSkierowania::DiagZab, "DGN", "Skierowanie na badanie diagnostyczne"},
        {RodzajSkierowania::DiagZab, "REH", "Skierowanie na rehabilitację"},
        {RodzajSkierowania::DiagZab, "ZBG", "Skierowanie na zabieg"},
        {RodzajSkierowania::DoSzpitala, "", "Skierowanie do szpitala"},
    };
    auto zl = Zlecenie({{"DANE", dane}});
    TP1_Zlecenie z(*zl, Wizyta().get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string xml = Build(c.kind, z, TytulSkierowaniaDiagZab(c.rodzaj));
        EXPECT_EQ(Between(xml, "<title>", "</title>"), std::string("<title>") + c.title + "</title>");
    }
    auto p = Load();
    P1Document doc;
    EXPECT_EQ(Between(ZbudujAnulowanieSkierowania(doc, p->Strony(), z, EncodeDate(2021, 3, 9)), "<title>", "</title>"),
              "<title>Dokument anulujący</title>");
}

} // namespace
