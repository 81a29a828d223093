// The XML document history on a database made by the updater's scripts:
// headers per patient, stay and visit, signature and grouper positions
// numbered as one sequence per header, long documents and the list texts.
#include "dHistoriaXML.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

class HistoriaXMLTest : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        dm_ = std::make_unique<TdmHistoriaXML>(*system_);
    }
    void TearDown() override { dm_.reset(); }

    std::int64_t Int(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsInteger();
    }
    std::int64_t Naglowek(std::int64_t pacjent, std::int64_t pobyt, std::int64_t wizyta)
    {
        return Int("SELECT KLUCZ FROM HISTORIAXML WHERE PACJENT = ? AND POBYT = ? AND WIZYTA = ?",
                   {Variant(pacjent), Variant(pobyt), Variant(wizyta)});
    }
    // A position of another kind written by the NFZ exchange.
    void PozycjaNFZ(std::int64_t naglowek, std::int64_t lp, std::int64_t wersja = 0, std::int64_t wersjaRozl = 0)
    {
        Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, WERSJA_POBYTU, WERSJA_ROZL_POBYTU) "
             "VALUES (?, ?, 'NFZ', ?, ?)",
             {Variant(naglowek), Variant(lp), Variant(wersja), Variant(wersjaRozl)});
    }

    std::unique_ptr<TdmHistoriaXML> dm_;
};

TEST_F(HistoriaXMLTest, FirstSignatureMakesTheHeaderAndTheNextOneFollowsTheHighestPositionOfAnyKind)
{
    dm_->OtworzPodpisy(1, 10, 0, "", "", "A", 100);
    EXPECT_EQ(dm_->HistoriaXML.State(), TDataSetState::dsInsert);
    EXPECT_TRUE(dm_->PozycjeHistoriXML.IsEmpty());
    dm_->ZapiszPodpis("<a>1</a>");
    const std::int64_t h = Naglowek(1, 10, 100);
    ASSERT_GT(h, 0);
    EXPECT_EQ(Value("SELECT TYP FROM HISTORIAXML WHERE KLUCZ = ?", {Variant(h)}).AsString(), "A");
    EXPECT_EQ(Value("SELECT STATUS_PE FROM HISTORIAXML WHERE KLUCZ = ?", {Variant(h)}).AsString(), "T");
    EXPECT_EQ(Int("SELECT OSTATNI_LP_PE FROM HISTORIAXML WHERE KLUCZ = ?", {Variant(h)}), 1);
    EXPECT_EQ(Int("SELECT OSTATNI_LP_NFZ FROM HISTORIAXML WHERE KLUCZ = ?", {Variant(h)}), 0);
    EXPECT_FALSE(Value("SELECT OSTATNIO_PODPISANE FROM HISTORIAXML WHERE KLUCZ = ?", {Variant(h)}).IsNull());
    EXPECT_FALSE(Value("SELECT OSTATNIA_ZMIANA FROM HISTORIAXML WHERE KLUCZ = ?", {Variant(h)}).IsNull());
    EXPECT_EQ(Value("SELECT RODZAJ FROM POZYCJEHISTORIXML WHERE HISTORIAXML = ? AND LP = 1", {Variant(h)}).AsString(),
              "PE");
    EXPECT_EQ(Value("SELECT TYP_DANYCH FROM POZYCJEHISTORIXML WHERE HISTORIAXML = ? AND LP = 1", {Variant(h)})
                  .AsString(),
              "A");
    EXPECT_EQ(Int("SELECT WIZYTA FROM POZYCJEHISTORIXML WHERE HISTORIAXML = ? AND LP = 1", {Variant(h)}), 100);

    // Positions of other kinds written meanwhile count in the same sequence.
    PozycjaNFZ(h, 2);
    PozycjaNFZ(h, 5);
    TdmHistoriaXML drugi(*system_);
    drugi.OtworzPodpisy(1, 10, 0, "", "", "A", 100);
    EXPECT_EQ(drugi.HistoriaXML.State(), TDataSetState::dsEdit);
    EXPECT_EQ(drugi.PozycjeHistoriXML.RecordCount(), 1);
    drugi.ZapiszPodpis("<a>2</a>");
    EXPECT_EQ(Int("SELECT COUNT(*) FROM HISTORIAXML WHERE PACJENT = 1"), 1);
    EXPECT_EQ(Int("SELECT OSTATNI_LP_PE FROM HISTORIAXML WHERE KLUCZ = ?", {Variant(h)}), 6);
    EXPECT_EQ(Value("SELECT XML FROM POZYCJEHISTORIXML WHERE HISTORIAXML = ? AND LP = 6", {Variant(h)}).AsString(),
              "<a>2</a>");
    EXPECT_EQ(drugi.PozycjeHistoriXML.FieldByName("LP").AsInteger(), 6);
    // A third signature by the same module continues from there.
    drugi.ZapiszPodpis("<a>3</a>");
    EXPECT_EQ(Int("SELECT MAX(LP) FROM POZYCJEHISTORIXML WHERE HISTORIAXML = ?", {Variant(h)}), 7);
}

TEST_F(HistoriaXMLTest, SigningAPartKeepsTheWholeHistorySignatureTime)
{
    dm_->OtworzPodpisy(1, 10, 0, "", "", "A", 100);
    dm_->ZapiszPodpis("<calosc/>");
    const std::int64_t h = Naglowek(1, 10, 100);
    Exec("UPDATE HISTORIAXML SET OSTATNIO_PODPISANE = ?, STATUS_PE = NULL WHERE KLUCZ = ?",
         {Variant::FromDateTime(EncodeDate(2020, 1, 2)), Variant(h)});
    TdmHistoriaXML czesc(*system_);
    czesc.OtworzPodpisy(1, 10, 55, "Z", "H", "A", 100);
    EXPECT_TRUE(czesc.PozycjeHistoriXML.IsEmpty());   // the part has no signature yet
    czesc.ZapiszPodpis("<czesc/>");
    EXPECT_EQ(Value("SELECT STATUS_PE FROM HISTORIAXML WHERE KLUCZ = ?", {Variant(h)}).AsString(), "T");
    EXPECT_EQ(Value("SELECT OSTATNIO_PODPISANE FROM HISTORIAXML WHERE KLUCZ = ?", {Variant(h)}).AsDateTime(),
              EncodeDate(2020, 1, 2));
    EXPECT_EQ(Value("SELECT TYP_DANYCH FROM POZYCJEHISTORIXML WHERE HISTORIAXML = ? AND LP = 2", {Variant(h)})
                  .AsString(),
              "AHZ");
    EXPECT_EQ(Int("SELECT KLUCZ_DANYCH FROM POZYCJEHISTORIXML WHERE HISTORIAXML = ? AND LP = 2", {Variant(h)}), 55);
}

TEST_F(HistoriaXMLTest, HeaderTypeAndVisitFollowTheInstallation)
{
    struct Case {
        const char* name;
        const char* typ;
        const char* stored;
        std::int64_t storedVisit;
    } cases[] = {
        {"office", "A", "A", 100},
        {"registration desk kept as office", "R", "A", 100},
        {"ward: one header per stay", "S", "S", 0},
        {"admission room: one header per stay", "I", "I", 0},
    };
    std::int64_t pobyt = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++pobyt;
        EXPECT_FALSE(dm_->HistoriaXMLOtworzLubUtworz(2, pobyt, c.typ, 100));
        dm_->HistoriaXMLZapisz();
        EXPECT_EQ(Value("SELECT TYP FROM HISTORIAXML WHERE POBYT = ?", {Variant(pobyt)}).AsString(), c.stored);
        EXPECT_EQ(Int("SELECT WIZYTA FROM HISTORIAXML WHERE POBYT = ?", {Variant(pobyt)}), c.storedVisit);
        // Found again, not made twice; for a ward whatever visit is asked.
        EXPECT_TRUE(dm_->HistoriaXMLOtworzLubUtworz(2, pobyt, c.typ, c.storedVisit == 0 ? 7 : 100));
        dm_->HistoriaXMLZapisz();
        EXPECT_EQ(Int("SELECT COUNT(*) FROM HISTORIAXML WHERE POBYT = ?", {Variant(pobyt)}), 1);
    }
}

TEST_F(HistoriaXMLTest, LongDocumentsAreStoredWholeAtAndAboveTheInsertLimit)
{
    dm_->OtworzPodpisy(3, 30, 0, "", "", "A", 1);
    for (std::size_t n : {std::size_t(25000), std::size_t(25001), std::size_t(60000)}) {
        SCOPED_TRACE(n);
        // Polish letters: characters, not bytes, decide.
        std::string xml = "<d>";
        while (xml.size() < n - 4)
            xml += "ą";
        xml.append(n - 4 - CharCount(xml), 'x');
        xml += "</d>";
        ASSERT_EQ(CharCount(xml), n);
        dm_->ZapiszPodpis(xml);
        const std::int64_t lp = dm_->PozycjeHistoriXML.FieldByName("LP").AsInteger();
        EXPECT_EQ(Value("SELECT XML FROM POZYCJEHISTORIXML WHERE HISTORIAXML = ? AND LP = ?",
                        {Variant(dm_->KluczHistorii()), Variant(lp)})
                      .AsString(),
                  xml);
        EXPECT_EQ(dm_->PozycjeHistoriXML.FieldByName("XML").AsString(), xml);
    }
}

TEST_F(HistoriaXMLTest, SignatureJoinsTheCallersTransactionAndLeavesNothingWhenItRollsBack)
{
    dm_->OtworzPodpisy(4, 40, 0, "", "", "A", 1);
    std::string xml(25001, 'x');
    EXPECT_THROW(system_->RunTransaction([&] {
        dm_->ZapiszPodpis(xml);
        throw Error("Błąd podpisu");
    }),
                 Error);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM HISTORIAXML WHERE PACJENT = 4"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM POZYCJEHISTORIXML"), 0);
}

TEST_F(HistoriaXMLTest, TwoWorkstationsSigningAtOnceDoNotShareAPositionNumber)
{
    dm_->OtworzPodpisy(5, 50, 0, "", "", "A", 1);
    dm_->ZapiszPodpis("<pierwszy/>");
    const std::int64_t h = Naglowek(5, 50, 1);

    auto other = db_->OpenAnother();
    std::unique_ptr<Transaction> otherWork;
    TdmSystem otherSystem(*other, [&] { return otherWork.get(); });
    TdmHistoriaXML desk(otherSystem);
    desk.OtworzPodpisy(5, 50, 0, "", "", "A", 1);
    dm_->OtworzPodpisy(5, 50, 0, "", "", "A", 1);

    work_ = std::make_unique<Transaction>(db_->Db());
    dm_->ZapiszPodpis("<drugi/>");
    otherWork = std::make_unique<Transaction>(*other, TransactionOptions{TransactionMode::ReadWrite, 1});
    EXPECT_ANY_THROW(desk.ZapiszPodpis("<rownoczesny/>"));
    otherWork->Rollback();
    otherWork.reset();
    work_->Commit();
    work_.reset();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM POZYCJEHISTORIXML WHERE HISTORIAXML = ?", {Variant(h)}), 2);
    EXPECT_EQ(Int("SELECT COUNT(DISTINCT LP) FROM POZYCJEHISTORIXML WHERE HISTORIAXML = ?", {Variant(h)}), 2);
}

TEST_F(HistoriaXMLTest, GrouperDataUsesTheStayHeaderAndTheVersionsOfTheLastNfzMessage)
{
    // An NFZ history for the stay already exists with two messages.
    Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP, OSTATNI_LP_NFZ, STATUS_PE) "
         "VALUES (900, 6, 60, 0, 'S', 2, 'T')");
    PozycjaNFZ(900, 1, 3, 1);
    PozycjaNFZ(900, 2, 4, 2);
    dm_->OtworzLubUtworzJGP(6, 60);
    EXPECT_EQ(dm_->KluczHistorii(), 900);
    EXPECT_EQ(dm_->WersjaPobytu, 4);
    dm_->ZapiszJGP("ZG", "<grupa/>");
    EXPECT_EQ(Value("SELECT STATUS_JGP FROM HISTORIAXML WHERE KLUCZ = 900").AsString(), "ZG");
    EXPECT_EQ(Int("SELECT OSTATNI_LP_JGP FROM HISTORIAXML WHERE KLUCZ = 900"), 3);
    EXPECT_FALSE(Value("SELECT OSTATNIO_GRUPOWANE FROM HISTORIAXML WHERE KLUCZ = 900").IsNull());
    EXPECT_EQ(Value("SELECT STATUS_PE FROM HISTORIAXML WHERE KLUCZ = 900").AsString(), "T");
    EXPECT_EQ(Value("SELECT RODZAJ || '|' || OPIS_KOMUNIKATU || '|' || POPRAWNOSC || '|' || WERSJA_POBYTU || '|' || "
                    "WERSJA_ROZL_POBYTU || '|' || NR_KOMUNIKATU FROM POZYCJEHISTORIXML WHERE HISTORIAXML = 900 AND "
                    "LP = 3")
                  .AsString(),
              "JGP|ZG|T|4|2|0");
    // A stay without a header gets one of type "S", visit 0.
    TdmHistoriaXML nowy(*system_);
    nowy.OtworzLubUtworzJGP(7, 70);
    nowy.ZapiszJGP("RG", "<r/>");
    EXPECT_EQ(Value("SELECT TYP || '|' || WIZYTA || '|' || OSTATNI_LP_JGP || '|' || OSTATNI_LP_NFZ FROM HISTORIAXML "
                    "WHERE POBYT = 70")
                  .AsString(),
              "S|0|1|0");
}

TEST(TrescKomunikatu, ListTextByMessageKindCorrectnessAndDeletion)
{
    struct Case {
        const char* kod;
        const char* poprawnosc;
        const char* usuniete;
        const char* tekst;
    } cases[] = {
        {"WS", "", "", "Wyslane sprawozdanie"},
        {"PS", "T", "", "Potwierdzone sprawozdanie (poprawne)"},
        {"PS", "N", "", "Potwierdzone sprawozdanie (błędne)"},
        {"PS", "", "", "Potwierdzone sprawozdanie (błędne)"},
        {"WR", "N", "", "Wysłane rozliczenie"},
        {"PR", "T", "T", "Potwierdzone rozliczenie (poprawne) - usunięte"},
        {"WD", "", "", "Wysłana deklaracja"},
        {"PD", "N", "", "Potwierdzona deklaracja (błędne)"},
        {"WRD", "T", "", "Weryfikacja deklaracji (poprawne)"},
        {"RD", "N", "N", "Rozliczenie deklaracji (błędne)"},
        {"UD", "", "", "Wczytanie stanu deklaracji z XSP"},
        {"ZG", "T", "", "Dane dla grupera"},
        {"OG", "", "", "Odpowiedź grupera NFZ"},
        {"RG", "", "T", "Robocze dane grupera systemu - usunięte"},
        {"WG", "", "", "Wynik grupera systemu"},
        {"XX", "T", "T", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrescKomunikatu(c.kod, c.poprawnosc, c.usuniete), c.tekst) << c.kod << c.poprawnosc << c.usuniete;
}

TEST_F(HistoriaXMLTest, PositionListsShowAuthorAndMessageText)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (77, 'Kowalska', 'Anna')");
    Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP, USUNIETE) VALUES (901, 8, 80, 1, 'A', 'T')");
    Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP) VALUES (902, 8, 81, 1, 'A')");
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, OPIS_KOMUNIKATU, POPRAWNOSC, UTWORZYL) "
         "VALUES (902, 1, 'NFZ', 'PS', 'T', 77)");
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, OPIS_KOMUNIKATU, POPRAWNOSC) "
         "VALUES (901, 1, 'NFZ', 'PS', 'N')");
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, OPIS_KOMUNIKATU) VALUES (901, 2, 'NFZ', 'WS')");
    TQelOpenDataObject warunki;
    warunki.FieldByName("pacjent").SetValue(Variant(8));
    dm_->PozHistoriiXMLOtworz(warunki);
    ASSERT_EQ(dm_->PozycjeHistoriXML.RecordCount(), 3);
    std::vector<std::string> teksty;
    for (dm_->PozycjeHistoriXML.First(); !dm_->PozycjeHistoriXML.Eof(); dm_->PozycjeHistoriXML.Next())
        teksty.push_back(dm_->PozycjeHistoriXML.FieldByName("TrescKomunikatu").AsString() + "|" +
                         dm_->PozycjeHistoriXML.FieldByName("KtoUtworzyl").AsString());
    EXPECT_EQ(teksty, (std::vector<std::string>{"Potwierdzone sprawozdanie (błędne) - usunięte|",
                                                "Wyslane sprawozdanie - usunięte|",
                                                "Potwierdzone sprawozdanie (poprawne)|Kowalska Anna"}));
    // A condition with bound values; an empty one only closes.
    dm_->PozHistoriiXMLOtworz("historiaxml = ? AND opis_komunikatu = ?", {Variant(901), Variant("WS")});
    EXPECT_EQ(dm_->PozycjeHistoriXML.RecordCount(), 1);
    dm_->PozHistoriiXMLOtworz("");
    EXPECT_FALSE(dm_->PozycjeHistoriXML.Active());
}

} // namespace
