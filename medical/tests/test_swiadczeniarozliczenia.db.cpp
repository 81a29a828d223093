// The settlement side of services given to a patient, on a database made by
// the updater's scripts: status and error texts, the service list for NFZ
// reporting with its filters, points and settled quantity as the settlement
// attributes change, special settlements and purchase-invoice links.
#include "dSwiadczeniaPacjenta.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelSqlConditions.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "oDaneWizytyPrzychodni.h"
#include "oTestyNFZiPodpisu.h"
#include "support/RegisterDatabaseTest.h"
#include "support/NullVisit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// TDateTime counts in days, so the hour becomes a fraction: Day(2022, 3, 7, 14) is 7 March plus
// 14/24. The divisor is 24.0 because an integer division would turn every hour below 24 into 0.
TDateTime Day(int y, int m, int d, int h = 0) { return EncodeDate(y, m, d) + h / 24.0; }

// The visit of a finished stay.
class VisitObject : public test::NullVisit {
public:
    VisitObject() { Zakonczony = true; }
};

// Fixture with one patient, two units and four services whose keys the tests use as literals. Unit
// 10 is of group P and unit 20 of group O. Service 1 has scheme K1, 2 has OB, 3 has OZ, and 4
// carries the group symbol A01. A test that needs something else inserts or updates its own rows.
class Rozliczenia : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the inserts below need the database it prepares.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC) VALUES (1, 'Kowalski', 'Jan', 'Opole')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Poradnia', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (20, 'Oddział', 'O')");
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA, SCHEM_KROTN) VALUES (1, 'P1', 'Porada', 'K1')");
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA, SCHEM_KROTN) VALUES (2, 'P2', 'Pobyt', 'OB')");
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA, SCHEM_KROTN) VALUES (3, 'P3', 'Dzień', 'OZ')");
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA, SCHEM_KROTN) VALUES (4, 'A01', 'Grupa', 'K1')");
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) "
             "VALUES (7, 1, 2022, '02.1', 'Świadczenia ambulatoryjne')");
        // The name given here is the text that OpisSpecRozl shows for a service with the code UJ2.
        Exec("INSERT INTO SPECROZLICZENIE (KOD, NAZWA, SPOSOB) VALUES ('UJ2', 'Ujednolicone 2', 'M')");
        // M12 is written with a decimal comma and M15 with a point. The modifier test expects 1.2
        // and 1.5, so both spellings have to be read as numbers.
        params_.SetParamText("[ModyfikatorJGP]\nM12=1,2\nM15=1.5\n[DokUbezp_Tytul_ubezp]\nU=Ubezpieczony\n");
        // The display format decides how dates look inside composed texts, such as 18-07-2020 in
        // the list of repeated services.
        formats_.SetParamText("[Display]\nDateFormat=dd-mm-yyyy\n");
        // The context gets pointers to the fixture's parameter lists. A test can therefore change
        // variables_ after the module is made, and the module sees the new setting.
        context_.Params = &params_;
        context_.Formats = &formats_;
        context_.Variables = &variables_;
        // A fixed day keeps the results independent of when the tests run. It lies after all the
        // service dates used here.
        context_.Today = Day(2024, 6, 10);
        context_.OpenWithCondition = [this](TQelClientDataSet& ds, const std::string& sql,
                                            const std::vector<Variant>& params, const std::string& condition,
                                            const std::string& lines) {
            // The statement is kept before SqlConditionFilter works on it, so seenSql_ holds what
            // the module itself composed, with the condition still a separate argument. Each
            // opening overwrites the previous text.
            seenSql_ = sql;
            const SqlFragment f = SqlConditionFilter(sql, params, condition, lines);
            ds.CommandText = f.sql;
            ds.Params = f.params;
            ds.Open();
        };
        // The visit object carries the same patient, stay, visit and unit that Service() writes
        // into its rows, so the module and the stored services agree unless a test moves one of
        // them.
        object_.FieldByName("pacjent").SetAsInteger(1);
        object_.FieldByName("pobyt").SetAsInteger(100);
        object_.FieldByName("wizyta").SetAsInteger(1);
        object_.FieldByName("zaklad").SetAsInteger(10);
        answers_ = std::make_shared<ScriptedInteraction>();
        // SetUserInteraction hands back the handler that was active before. It is kept because the
        // handler is set outside the fixture and would otherwise stay replaced for later tests.
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override { SetUserInteraction(previous_); }

    // Makes a new module on the shared database and binds it to the fixture's visit object by
    // address. Later changes to object_ reach the module, and the module must not outlive the
    // fixture.
    std::unique_ptr<TdmSwiadczeniaPacjenta> Module()
    {
        auto dm = std::make_unique<TdmSwiadczeniaPacjenta>(*system_, context_);
        dm->SetObjDaneWizyty(&object_);
        return dm;
    }
    // Replaces the scripted handler, so the list of recorded questions starts empty again. Call it
    // before the action that may ask. previous_ is left alone, so TearDown still restores the
    // handler from before the test.
    void Answer(std::vector<bool> answers)
    {
        answers_ = std::make_shared<ScriptedInteraction>(std::move(answers));
        SetUserInteraction(answers_);
    }
    // A stored service of patient 1, stay 100, visit 1; extra columns and
    // their values follow the fixed ones.
    void Service(std::int64_t klucz, const std::string& columns = "", const std::string& values = "",
                 const std::vector<Variant>& params = {})
    {
        // The key comes first because its placeholder is the first in the statement. The extra
        // parameters follow in the order of the question marks in the added values.
        std::vector<Variant> all = {Variant(klucz)};
        all.insert(all.end(), params.begin(), params.end());
        // The fixed part is a one-day service on 10 March 2022 with quantity 1 and coefficient 1,
        // of service 2 and contract product 7. A column named here can't be named again in the
        // extra columns, which is why tests change DATA_DO, ILOSC or SWIADCZENIE with a following
        // UPDATE. 1899-12-30 is the zero of TDateTime.
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, PRODUKT, "
             "WYROZNIK, DOKASY, DATA_OD, DATA_DO, ILOSC, WSPOLCZYNNIK, DATA_WERSJI" +
                 columns + ") VALUES (?, 1, 100, 1, 10, 2, 7, 1, 'T', '2022-03-10', '2022-03-10', 1, 1, "
                           "'1899-12-30'" +
                 values + ")",
             all);
    }
    std::string Field(TdmSwiadczeniaPacjenta& dm, const char* name)
    {
        return dm.SwiadczeniaPacjenta.FieldByName(name).AsString();
    }
    // NULL reads as 0, so an expected 0 is met by a stored 0 and by an empty column alike.
    double Number(const std::string& sql, const std::vector<Variant>& params = {})
    {
        const Variant v = Value(sql, params);
        return v.IsNull() ? 0.0 : v.AsFloat();
    }

    SwiadczeniaPacjentaContext context_;
    TQelParamList params_, formats_, variables_;
    VisitObject object_;
    // The last statement passed to OpenWithCondition, for tests that check what did not get into
    // its text.
    std::string seenSql_;
    // Shared with the active interaction handler, so a test can read the questions after the
    // module has asked them.
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

// --- status and error texts ------------------------------------------------------

TEST_F(Rozliczenia, StatusTextTellsWhereTheServiceStandsAndHowItIsBilled)
{
    // The contract supplies the number 0712 in the texts about the first phase. Message 50 has a
    // correct position 1 and an incorrect position 2, and LP_AKTUALNE of the service picks the one
    // that counts.
    Exec("INSERT INTO UMOWY_NFZ (KLUCZ, NUMER, ROK) VALUES (1, '0712', 2022)");
    Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA) VALUES (50, 1, 100, 1)");
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, POPRAWNOSC) VALUES (50, 1, 'T')");
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, POPRAWNOSC) VALUES (50, 2, 'N')");
    // One row gives the state of a service and its latest settlement, and the two values expected
    // from it. OstatniSzablon is filled only in the cases with status PR, a month and a template
    // together: template 7 with status WR, or with month 0, gives 0.
    struct Case {
        const char* name;
        const char* status;
        int lp;
        // settlement: status, month, bill template, latest version; none when status empty
        const char* rs;
        int month;
        // A 0 is stored as NULL, meaning that the settlement has no bill.
        int szablon;
        bool document;
        const char* expected;
        int ostatni;
    } cases[] = {
        {"not reported", "", 0, "", 0, 0, false, "Nierozliczone", 0},
        {"sent", "WS", 1, "", 0, 0, false, "Wysłane sprawozdanie I fazy", 0},
        {"second phase sent", "WR", 1, "R", 3, 7, false, "Wysłane rozliczenie II fazy", 0},
        {"March 2022 bill without document", "PR", 1, "R", 3, 7, false,
         "Potwierdzone rozliczenie II fazy, Marzec 2022, brak faktury", 7},
        {"bill with its invoice", "PR", 1, "R", 3, 8, true, "Potwierdzone rozliczenie II fazy, Marzec 2022, f-ra: 14/F/FV/4/2022", 8},
        {"settled without a bill", "PR", 1, "R", 3, 0, false, "Potwierdzone rozliczenie II fazy, Błedne", 0},
        {"bill of no month", "PR", 1, "R", 0, 7, false, "Potwierdzone rozliczenie II fazy, Błedne", 0},
        {"first phase, position incorrect", "PS", 2, "R", 5, 0, false, "Potwierdzone sprawozdanie I fazy, Błedne", 0},
        {"first phase, surplus in May", "PS", 1, "N", 5, 0, false,
         "Potwierdzone sprawozdanie I fazy, Nadwyżka w: 0712 Maj", 0},
        {"first phase, to be settled", "PS", 1, "R", 5, 0, false,
         "Potwierdzone sprawozdanie I fazy, Do rozliczenia w: 0712 Maj", 0},
        {"first phase, surplus not settled", "PS", 1, "Z", 5, 0, false,
         "Potwierdzone sprawozdanie I fazy, Nadwyżka nierozliczana w: 0712 Maj", 0},
        {"first phase, no settlement", "PS", 1, "", 0, 0, false, "Potwierdzone sprawozdanie I fazy, Poprawne", 0},
    };
    // Service keys run from 1001. The latest settlement takes the same key as its service and the
    // older version that key plus 5000, for example 1002 and 6002, so the two never collide.
    std::int64_t klucz = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++klucz;
        Service(klucz, ", STATUS_NFZ, HISTORIAXML, LP_AKTUALNE", ", ?, 50, ?", {Variant(c.status), Variant(c.lp)});
        // An empty settlement status means that no settlement row is written at all, neither the
        // latest version nor an older one.
        if (*c.rs) {
            Exec("INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE, UMOWA_NFZ, MIESIAC, STATUS, OSTATNIA_WERSJA, "
                 "SZABLON_RACHUNKU) VALUES (?, ?, 1, ?, ?, 'T', ?)",
                 {Variant(klucz), Variant(klucz), Variant(c.month), Variant(c.rs),
                  c.szablon ? Variant(c.szablon) : Variant()});
            // An older version, of an earlier bill and another status.
            Exec("INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE, UMOWA_NFZ, MIESIAC, STATUS, OSTATNIA_WERSJA, "
                 "SZABLON_RACHUNKU) VALUES (?, ?, 1, 1, 'X', 'N', 2)",
                 {Variant(klucz + 5000), Variant(klucz)});
        }
        // The invoice text is put together from this row: number 14, type F, document type FV,
        // month 4, year 2022 give 14/F/FV/4/2022. The month is the document's own and differs from
        // the settlement's March.
        if (c.document)
            Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, SZABLON_RACH_NFZ, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM) "
                 "VALUES (900, ?, 2022, 4, 'F', 'FV', '14')",
                 {Variant(c.szablon)});
        // A new module for each case, so nothing read for the previous service can influence the
        // text.
        auto dm = Module();
        dm->SwiadczeniaPacjentaOtworz(klucz);
        EXPECT_EQ(Field(*dm, "OpisStatusuNFZ"), c.expected);
        EXPECT_EQ(dm->SwiadczeniaPacjenta.FieldByName("OstatniSzablon").AsInteger(), c.ostatni);
        // The document has the fixed key 900, so a row left behind would clash with that of
        // another case with a document.
        if (c.document)
            Exec("DELETE FROM DOKUMENTYKSIEGOWE");
    }
}

TEST_F(Rozliczenia, RecordTextsOfProductDrugAndState)
{
    // One drug with an NFZ code and one without, because the code is appended to the EAN text only
    // where it exists.
    Exec("INSERT INTO PRODUKTY (KLUCZ, KOD_KRESKOWY, KOD_NFZ, NAZWA_HANDLOWA) VALUES (1, '5909990', 77, 'Lek A')");
    Exec("INSERT INTO PRODUKTY (KLUCZ, KOD_KRESKOWY, NAZWA_HANDLOWA) VALUES (2, '5909991', 'Lek B')");
    // The package name contains a line break, which the record shows as one space. Package 3 is
    // preferred to the active package 2 of the same year inserted below.
    Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, STATUS_AKT, NAZWA) VALUES "
         "(1, 2, 2022, 3, 'A', 'Pobyt dzienny' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'w pakiecie')");
    Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, STATUS_AKT, NAZWA) VALUES "
         "(2, 2, 2022, 2, 'A', 'Starszy pakiet')");
    // Service 1 points to this row through ID_UPRAW. The title U is then translated by the section
    // DokUbezp_Tytul_ubezp of the parameters into Ubezpieczony.
    Exec("INSERT INTO UPRAWNIENIA (KLUCZ, POBYT, WIZYTA, LP, NUMER, DOK_UBEZP_TYTUL_UBEZP) VALUES (77, 100, 1, 1, 1, "
         "'U')");
    Service(1, ", PRODUKT_CHEMII, ID_UPRAW, SPEC_ROZL", ", 1, 77, 'UJ2'");
    Service(2, ", PRODUKT_CHEMII, ANULOWANO, BLOKADANFZ", ", 2, 'T', 'T'");
    // Only the last day moves to 2023, while DATA_OD stays in 2022. The name falls back to Pobyt
    // from the catalogue, so the year of the package is taken from DATA_DO.
    Exec("UPDATE SWIADCZENIA_PACJENTA SET DATA_DO = '2023-01-02' WHERE KLUCZ = 2");
    // A row whose ORYGINAL is 2 marks service 2 as corrected. Nothing in the row of service 2
    // itself says so.
    Service(3, ", ORYGINAL", ", 2");
    // A product of 0 counts as no product, so the text for it has to come out empty.
    Exec("UPDATE SWIADCZENIA_PACJENTA SET PRODUKT = '0' WHERE KLUCZ = 3");
    auto dm = Module();
    dm->SwiadczeniaPacjentaOtworz(1);
    EXPECT_EQ(Field(*dm, "EAN"), "5909990 :Lek A (kod wg NFZ : 77)");
    EXPECT_EQ(Field(*dm, "Kod_kreskowy"), "5909990");
    EXPECT_EQ(Field(*dm, "NAZWASWIADCZENIA"), "Pobyt dzienny w pakiecie");
    EXPECT_EQ(Field(*dm, "Kod_prod"), "02.1");
    EXPECT_EQ(Field(*dm, "Nazwa_prod"), "Świadczenia ambulatoryjne");
    EXPECT_EQ(Field(*dm, "NAZWAZAKLADU"), "Poradnia");
    EXPECT_EQ(Field(*dm, "OpisUprawnien"), "Ubezpieczony");
    EXPECT_EQ(Field(*dm, "OpisSpecRozl"), "Ujednolicone 2");
    EXPECT_EQ(Field(*dm, "SYMBOL"), "P2");
    EXPECT_EQ(Field(*dm, "OpisStatusuSwiadczenia"), "");
    dm->SwiadczeniaPacjentaOtworz(2);
    // No NFZ code: bar code and trade name alone; no active package of 2023.
    EXPECT_EQ(Field(*dm, "EAN"), "5909991 :Lek B");
    EXPECT_EQ(Field(*dm, "NAZWASWIADCZENIA"), "Pobyt");
    // The parts are joined in a fixed order: corrections, cancellation, then the NFZ block.
    EXPECT_EQ(Field(*dm, "OpisStatusuSwiadczenia"), "są korekty, anulowane, bez wysyłki do NFZ");
    dm->SwiadczeniaPacjentaOtworz(3);
    EXPECT_EQ(Field(*dm, "Nazwa_prod"), "");
    EXPECT_EQ(Field(*dm, "EAN"), "");
}

TEST_F(Rozliczenia, ErrorTextReadsTheParsedAnswerAndEarlierRepeats)
{
    // The answer names position 7 before position 11. Service 11 has to find its own entry by
    // id-pozycji, because taking the first problem would give Inna pozycja. The element names
    // carry a namespace prefix here and none in the next answer.
    const std::string answer =
        "<?xml version=\"1.0\"?><nfz:komunikat xmlns:nfz=\"urn:nfz\">"
        "<nfz:potw-pozycji-rozl id-pozycji=\"7\"><nfz:problem opis=\"Inna pozycja\"/></nfz:potw-pozycji-rozl>"
        "<nfz:potw-pozycji-rozl id-pozycji=\"11\"><nfz:problem opis=\"Brak uprawnień pacjenta\"/>"
        "</nfz:potw-pozycji-rozl></nfz:komunikat>";
    // No position is named here, so the first element with a problem text speaks for the service,
    // and the second problem is left out.
    const std::string withoutPosition =
        "<komunikat><blad/><problem opis=\"Błąd nagłówka\"/><problem opis=\"Drugi\"/></komunikat>";
    // Reading this answer would require expanding a declared entity. The whole answer is skipped
    // instead, and the text keeps just the repeats.
    const std::string entity = "<?xml version=\"1.0\"?><!DOCTYPE k [<!ENTITY x \"rozwinięte\">]>"
                               "<k><problem opis=\"&x;\"/></k>";
    Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA) VALUES (50, 1, 100, 1)");
    int lp = 0;
    // The position number grows with the loop, giving positions 1, 2 and 3 for the three answers.
    // The XML is bound as a parameter, so its quotes need no escaping.
    for (const std::string* xml : {&answer, &withoutPosition, &entity})
        Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, POPRAWNOSC, XML) VALUES (50, ?, 'N', ?)",
             {Variant(++lp), Variant(*xml)});
    // The answer is the same as at position 1 and contains problems, but the position is marked
    // correct, so none of them may appear.
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, POPRAWNOSC, XML) VALUES (50, 4, 'T', ?)", {Variant(answer)});
    // Scheme K1: earlier services of the same kind in the same unit count.
    Exec("UPDATE SWIADCZENIA SET SCHEM_KROTN = 'K1' WHERE KLUCZ = 2");
    // Services 11 to 14 share the day, the kind and the unit. Each of them therefore sees the
    // other three as repeats, which puts 10-03-2022 into the expected text three times.
    Service(11, ", STATUS_NFZ, HISTORIAXML, LP_AKTUALNE", ", 'PS', 50, 1");
    Service(12, ", STATUS_NFZ, HISTORIAXML, LP_AKTUALNE", ", 'PS', 50, 2");
    Service(13, ", STATUS_NFZ, HISTORIAXML, LP_AKTUALNE", ", 'PS', 50, 3");
    Service(14, ", STATUS_NFZ, HISTORIAXML, LP_AKTUALNE", ", 'PS', 50, 4");
    // 600 days before 10 March 2022: 18 July 2020; 800 days: 31 December 2019.
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, SWIADCZENIE, DATA_OD, DATA_DO) VALUES "
         "(20, 1, 90, 10, 2, '2020-07-18', '2020-07-18')");
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, SWIADCZENIE, DATA_OD, DATA_DO) VALUES "
         "(21, 1, 91, 10, 2, '2019-12-31', '2019-12-31')");
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, SWIADCZENIE, DATA_OD, DATA_DO) VALUES "
         "(22, 1, 92, 20, 2, '2021-07-18', '2021-07-18')");
    // The other services of the same kind and unit count too (the ones of
    // this test, the same day); not the one 800 days back nor another unit's.
    const std::string repeats =
        "W ciągu ostatniego roku świadczenie zarejestrowano : 18-07-2020, 10-03-2022, 10-03-2022, 10-03-2022";
    struct Case {
        const char* name;
        std::int64_t klucz;
        std::string expected;
    } cases[] = {
        {"the position naming the service", 11, "Brak uprawnień pacjenta\r\n" + repeats},
        {"the first problem of the answer", 12, "Błąd nagłówka\r\n" + repeats},
        {"an answer declaring entities is not read", 13, repeats},
        {"a correct position names no problem", 14, repeats},
    };
    auto dm = Module();
    // The error text is computed only while this state is on. It is set before the first opening,
    // so that the first record is already read with it.
    dm->SwiadczeniaPacjenta.GetQelDataSetCustomState().WriteAsBoolean("BLEDY", "NFZ", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dm->SwiadczeniaPacjentaOtworz(c.klucz);
        EXPECT_EQ(Field(*dm, "OpisBledu"), c.expected);
    }
    // A service counted by days lists no repeats; without the state nothing.
    // (The texts are kept by key: forgotten to be read again.)
    Exec("UPDATE SWIADCZENIA SET SCHEM_KROTN = 'OB' WHERE KLUCZ = 2");
    dm->SwiadczeniaPacjenta.ClearCalcData();
    // Service 14 has no problem of its own, so once the scheme OB drops the repeats nothing is
    // left of the text.
    dm->SwiadczeniaPacjentaOtworz(14);
    EXPECT_EQ(Field(*dm, "OpisBledu"), "");
    // With K1 back, service 11 would again have both a problem and repeats. The empty text below
    // can then come only from the state being switched off.
    Exec("UPDATE SWIADCZENIA SET SCHEM_KROTN = 'K1' WHERE KLUCZ = 2");
    dm->SwiadczeniaPacjenta.GetQelDataSetCustomState().WriteAsBoolean("BLEDY", "NFZ", false);
    dm->SwiadczeniaPacjenta.ClearCalcData();
    dm->SwiadczeniaPacjentaOtworz(11);
    EXPECT_EQ(Field(*dm, "OpisBledu"), "");
}

// --- the service list -------------------------------------------------------------

class WykazSwiadczen : public Rozliczenia {
protected:
    // Walks the list in its current order, so an expected string checks the order as well as the
    // selection. The dataset is left at its end, and a caller that wants the first row has to call
    // First again.
    std::string Keys(TQelClientDataSet& ds)
    {
        std::string keys;
        for (ds.First(); !ds.Eof(); ds.Next())
            keys += (keys.empty() ? "" : ",") + IntToStr(ds.FieldByName("KLUCZ").AsInteger());
        return keys;
    }
    // Opens the list through the open-data object and returns its keys, or an empty string when
    // nothing matches.
    std::string Open(TdmSwiadczeniaPacjenta& dm, TQelOpenDataObject& o)
    {
        dm.WykazSwiadczenPacjentaOtworz(o);
        return Keys(dm.WykazSwiadczenPacjenta);
    }
};

TEST_F(WykazSwiadczen, PeriodOfTheLastDayFollowsTheScreen)
{
    Service(1, "", "");
    // The service ends at 15:00 on the last day of the period. A comparison with midnight of 31
    // March would lose it, so the closing date has to cover the whole day.
    Exec("UPDATE SWIADCZENIA_PACJENTA SET DATA_OD = '2022-03-31', DATA_DO = '2022-03-31 15:00' WHERE KLUCZ = 1");
    Service(2, "", "");
    // This service starts on 10 March and ends on 1 April. It belongs to April, because the list
    // goes by the last day.
    Exec("UPDATE SWIADCZENIA_PACJENTA SET DATA_DO = '2022-04-01' WHERE KLUCZ = 2");
    Service(3, "", "");
    Exec("UPDATE SWIADCZENIA_PACJENTA SET DATA_DO = '2022-02-28' WHERE KLUCZ = 3");
    Service(4, "", "");   // without a contract product: never listed
    // Services 4, 5 and 6 end on 15 March, inside the periods for March. It is their own column
    // alone that keeps them out of the list.
    Exec("UPDATE SWIADCZENIA_PACJENTA SET PRODUKT = NULL, DATA_DO = '2022-03-15' WHERE KLUCZ = 4");
    Service(5, "", "");   // blocked for NFZ
    Exec("UPDATE SWIADCZENIA_PACJENTA SET BLOKADANFZ = 'T', DATA_DO = '2022-03-15' WHERE KLUCZ = 5");
    Service(6, "", "");   // not to be settled
    Exec("UPDATE SWIADCZENIA_PACJENTA SET DOKASY = 'N', DATA_DO = '2022-03-15' WHERE KLUCZ = 6");
    Service(7, "", "");
    Exec("UPDATE SWIADCZENIA_PACJENTA SET DATA_DO = '2023-03-15' WHERE KLUCZ = 7");
    // A year with a month of 0 and empty dates means the whole year. In the last case May is
    // given, yet the service of 15 March 2023 is listed, so that state ignores the month. The
    // order 3,1,2 follows the last days 28 February, 31 March and 1 April.
    struct Case {
        const char* name;
        const char* state;
        int year, month;
        TDateTime od, kon;
        const char* expected;
    } cases[] = {
        {"year state, 1 to 31 March", "ROK", 2022, 0, Day(2022, 3, 1), Day(2022, 3, 31), "1"},
        {"year state, month without dates", "ROK", 2022, 3, 0, 0, "1"},
        {"year state, whole year", "ROK", 2022, 0, 0, 0, "3,1,2"},
        {"month state", "MIESIAC", 2022, 4, 0, 0, "2"},
        {"unit state without a month: whole year", "ZAKLAD", 2022, 0, 0, 0, "3,1,2"},
        {"another state: whole year", "INNY", 2023, 5, 0, 0, "7"},
    };
    auto dm = Module();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that no date or month set earlier narrows the next list.
        TQelOpenDataObject o;
        o.SetState(c.state);
        o.FieldByName("rokNFZ").SetAsInteger(c.year);
        o.FieldByName("miesiac").SetAsInteger(c.month);
        // A date of 0 stands for one that was not entered, and its field is left unset instead of
        // being filled with 30 December 1899.
        if (c.od)
            o.FieldByName("OkresOd").SetAsDateTime(c.od);
        if (c.kon)
            o.FieldByName("OkresDo").SetAsDateTime(c.kon);
        o.FieldByName("Order").SetAsString("SP.DATA_DO, SP.KLUCZ");
        EXPECT_EQ(Open(*dm, o), c.expected);
    }
}

TEST_F(WykazSwiadczen, StatusPayerAndContractChooseTheServices)
{
    // The sending date, 1 April 2022, is what the ZMIENIANO dates of services 4 and 5 are measured
    // against. Both were changed later, on 5 and 2 April.
    Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA, STATUS_NFZ, OSTATNIO_WYSLANE) VALUES "
         "(50, 1, 100, 1, 'PS', '2022-04-01')");
    Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA) VALUES (51, 1, 100, 2)");
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, POPRAWNOSC) VALUES (50, 1, 'T')");
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, POPRAWNOSC) VALUES (50, 2, 'N')");
    // 1 not reported; 2 sent; 3 confirmed with errors; 4 confirmed correct;
    // 5 confirmed correct and billed, changed after the sending.
    Service(1, ", HISTORIAXML", ", 51");
    Service(2, ", STATUS_NFZ, HISTORIAXML, LP_AKTUALNE", ", 'WS', 50, 1");
    Service(3, ", STATUS_NFZ, HISTORIAXML, LP_AKTUALNE, BLEDY_NFZ", ", 'PS', 50, 2, '3003'");
    Service(4, ", STATUS_NFZ, HISTORIAXML, LP_AKTUALNE, ZMIENIANO", ", 'PS', 50, 1, '2022-04-05'");
    Service(5, ", STATUS_NFZ, HISTORIAXML, LP_AKTUALNE, ZMIENIANO", ", 'PR', 50, 1, '2022-04-02'");
    // A settlement with a bill template is what separates service 5 from service 4, which is
    // confirmed as correct too but has no bill.
    Exec("INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE, SZABLON_RACHUNKU) VALUES (1, 5, 9)");
    // An error kept in a table of its own and not in the NFZ answer. It brings service 4 into the
    // list of filter 7 although its position is correct.
    Exec("INSERT INTO BLEDY_PORTALU (KLUCZ, SWIAD_PAC, POBYT, WIZYTA, OPIS) VALUES (1, 4, 100, 1, 'Pesel nieznany')");
    // Filter 0 keeps all five services. Filter 4 takes both correct ones, 5 narrows them to the
    // unbilled service 4 and 6 to the billed service 5, and 10 lists everything except the billed
    // one.
    struct Case {
        int status;
        const char* expected;
    } cases[] = {{0, "1,2,3,4,5"}, {1, "1"},        {2, "2"}, {3, "3"}, {4, "4,5"}, {5, "4"},
                 {6, "5"},         {7, "4"},        {8, "4"}, {9, "5"}, {10, "1,2,3,4"}};
    auto dm = Module();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TQelOpenDataObject o;
        o.SetState("ROK");
        o.FieldByName("rokNFZ").SetAsInteger(2022);
        o.FieldByName("NumerStatusuSwiadczenia").SetAsInteger(c.status);
        o.FieldByName("Order").SetAsString("SP.KLUCZ");
        EXPECT_EQ(Open(*dm, o), c.expected);
        // The text has to come from BLEDY_PORTALU, because the position of service 4 in the
        // message names no problem.
        if (c.status == 7) {
            EXPECT_EQ(dm->WykazSwiadczenPacjenta.FieldByName("OpisBledu").AsString(), "Pesel nieznany");
        }
        if (c.status == 3) {
            // Only the list of errors reads the NFZ answers.
            EXPECT_TRUE(dm->WykazSwiadczenPacjenta.GetQelDataSetCustomState().ReadAsBoolean("BLEDY", "NFZ", false));
            // Opening the list through Keys has moved past the last row, so the record is
            // positioned again before its fields are read.
            dm->WykazSwiadczenPacjenta.First();
            // The list shows the bare status. The single record of a service adds more after a
            // comma, such as Poprawne or the settlement month.
            EXPECT_EQ(dm->WykazSwiadczenPacjenta.FieldByName("OpisStatusuNFZ").AsString(),
                      "Potwierdzone sprawozdanie I fazy");
            EXPECT_EQ(dm->WykazSwiadczenPacjenta.FieldByName("NazwImie").AsString(), "Kowalski Jan");
            EXPECT_EQ(dm->WykazSwiadczenPacjenta.FieldByName("Miesiac").AsInteger(), 3);
            EXPECT_EQ(dm->WykazSwiadczenPacjenta.FieldByName("Kod_prod").AsString(), "02.1");
        }
        // The same module listed filter 3 just before, so this opening must switch the state off
        // again. The default passed here is the opposite of the expected value, as it is for
        // filter 3, so a state that was never written fails both checks.
        if (c.status == 4) {
            EXPECT_FALSE(dm->WykazSwiadczenPacjenta.GetQelDataSetCustomState().ReadAsBoolean("BLEDY", "NFZ", true));
        }
    }
}

TEST_F(WykazSwiadczen, PayerOfTheVisitOrTheStayAndTheDoctorByUnitGroup)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (501, 'Lekarz', 'Adam', 'L1')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (502, 'Ordynator', 'Ewa', 'L2')");
    // The outpatient visit carries branch 07 and the doctor 501. Service 1 reaches it through stay
    // 100 and visit 1.
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_OSOBA, "
         "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ) VALUES (900, 100, 1, 1, 10, 2022, 1, 501, 'N', '07')");
    // The hospital stay has branch 01 on the stay itself, while its doctor 502 stands in the ward
    // movement below. Service 2 is moved to this stay.
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ) "
         "VALUES (200, 1, 'S', 20, 'N', '01')");
    Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, LEKARZ) VALUES (200, 0, 20, 502)");
    Service(1);
    Service(2);
    // The unit changes together with the stay and the visit, because the unit's group decides
    // where the doctor is looked up: unit 20 is of group O.
    Exec("UPDATE SWIADCZENIA_PACJENTA SET POBYT = 200, WIZYTA = 0, ZAKLAD = 20 WHERE KLUCZ = 2");
    struct Case {
        const char* name;
        const char* branch;
        const char* expected;
    } cases[] = {{"no payer condition", "", "1,2"}, {"the visit's branch", "07", "1"}, {"the stay's branch", "01", "2"},
                 {"nobody's branch", "99", ""}};
    auto dm = Module();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQelOpenDataObject o;
        o.FieldByName("rokNFZ").SetAsInteger(2022);
        o.FieldByName("WykazSwiadczenPlatnik").SetAsString("N");
        o.FieldByName("WykazSwiadczenOddzialNFZ").SetAsString(c.branch);
        o.FieldByName("Order").SetAsString("SP.KLUCZ");
        EXPECT_EQ(Open(*dm, o), c.expected);
    }
    // Opened once more without a payer, so that both services are in one list and their doctors
    // can be compared row by row.
    TQelOpenDataObject o;
    o.FieldByName("rokNFZ").SetAsInteger(2022);
    o.FieldByName("Order").SetAsString("SP.KLUCZ");
    Open(*dm, o);
    auto& w = dm->WykazSwiadczenPacjenta;
    w.First();
    EXPECT_EQ(w.FieldByName("LekNazwImie").AsString(), "Lekarz Adam");
    EXPECT_EQ(w.FieldByName("LekSymbol").AsString(), "L1");
    w.Next();
    EXPECT_EQ(w.FieldByName("LekNazwImie").AsString(), "Ordynator Ewa");
}

TEST_F(WykazSwiadczen, TypedTextNeverBecomesStatementText)
{
    Service(1);
    auto dm = Module();
    // A named condition takes only the list's columns; its value is a parameter.
    dm->WykazSwiadczenPacjentaOtworz({{"pacjent", Variant(1)}, {"SYMBOL", Variant("x' OR '1'='1")}}, "");
    EXPECT_TRUE(dm->WykazSwiadczenPacjenta.IsEmpty());
    dm->WykazSwiadczenPacjentaOtworz({{"pacjent", Variant(1)}}, "P.NAZWISKO, P.IMIE");
    EXPECT_EQ(Keys(dm->WykazSwiadczenPacjenta), "1");
    // Each text is tried in three places: as a condition's column, as the order argument and as
    // the Order field of the open-data object.
    for (const char* bad : {"SP.KLUCZ; DELETE FROM PACJENCI", "1 OR 1=1", "(SELECT 1)"}) {
        SCOPED_TRACE(bad);
        // The exception is caught by hand because its message is checked too: it has to name the
        // refused text.
        try {
            dm->WykazSwiadczenPacjentaOtworz({{bad, Variant(1)}}, "");
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Niedozwolone pole warunku: ") + bad);
        }
        // The conditions are empty here, so the order is the one thing that can be refused.
        try {
            dm->WykazSwiadczenPacjentaOtworz(WarunkiWykazuSwiadczen{}, bad);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Niedozwolona kolejność sortowania: ") + bad);
        }
        TQelOpenDataObject o;
        o.FieldByName("rokNFZ").SetAsInteger(2022);
        o.FieldByName("Order").SetAsString(bad);
        EXPECT_THROW(dm->WykazSwiadczenPacjentaOtworz(o), Error);
    }
    // Filter texts and the saved condition stay out of the statement.
    TQelOpenDataObject o;
    o.FieldByName("rokNFZ").SetAsInteger(2022);
    o.FieldByName("WykazSwiadczenOddzialNFZ").SetAsString("'/*");
    o.FieldByName("UmowaNFZ").SetAsString("1';--;2");
    // A saved condition with a named parameter, whose value comes separately in SqlParams.
    o.FieldByName("Sql").SetAsString("PACJENT = :PAC");
    o.FieldByName("SqlParams").SetAsString("PAC=1");
    dm->WykazSwiadczenPacjentaOtworz(o);
    EXPECT_TRUE(dm->WykazSwiadczenPacjenta.IsEmpty());
    // seenSql_ now holds the statement of this last opening. The branch, the contract list and the
    // saved condition are each searched for by a piece that the module's own text does not
    // contain.
    EXPECT_EQ(seenSql_.find("'/*"), std::string::npos);
    EXPECT_EQ(seenSql_.find("--"), std::string::npos);
    EXPECT_EQ(seenSql_.find("PACJENT = :PAC"), std::string::npos);
}

// --- points and settled quantity -------------------------------------------------

TEST_F(Rozliczenia, CoefficientRecomputesPointsFromTheKeptBase)
{
    // The group A01 is worth 40 points in version V1 and 50 in V2. V2 starts on 11 March, one day
    // after the service ends, so V1 applies: 40 × 1.2 gives 48 and not 60.
    Exec("INSERT INTO JGP_AOS_GRUPY (KOD_PROD, WERSJA, PUNKTY) VALUES ('A01', 'V1', 40)");
    Exec("INSERT INTO JGP_AOS_GRUPY (KOD_PROD, WERSJA, PUNKTY) VALUES ('A01', 'V2', 50)");
    Exec("INSERT INTO JGP_AOS_WERSJE (WERSJA, OBOWIAZUJEOD) VALUES ('V1', '2022-01-01')");
    Exec("INSERT INTO JGP_AOS_WERSJE (WERSJA, OBOWIAZUJEOD) VALUES ('V2', '2022-03-11')");
    Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY) VALUES (1, 2, 2022, 8, 7)");
    // The contract line leads from contract 3, product 7 and month 3 to package 8, whose points
    // are 7. Service 4 names contract 4, which has no such line.
    Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, ID_PAKIETU, MIESIAC) VALUES (1, 3, 7, 1, 8, 3)");
    // 1: grouped, not an outpatient group; 2: an outpatient group; 3: the
    // contract package's points; 4: no points row at all.
    Service(1, ", WERSJA_GRUPERA, PUNKTY", ", 'G1', 10");
    // The stored 99 must not be multiplied. For an outpatient group the points come from the group
    // table, and 99 remains in PUNKTY_BEZ_WSP alone.
    Service(2, ", PUNKTY", ", 99");
    Exec("UPDATE SWIADCZENIA_PACJENTA SET SWIADCZENIE = 4 WHERE KLUCZ = 2");
    Service(3, ", UMOWA_NFZ, PUNKTY", ", 3, 5");
    Service(4, ", UMOWA_NFZ, PUNKTY", ", 4, 5");
    // The coefficient to set, then the points and the kept base that must be in the database after
    // saving.
    struct Step {
        double wsp, punkty, bezWsp;
    };
    // For the grouped service the base 10 gives 12 with 1.2 and then 15 with 1.5. Multiplying the
    // previous result would give 18. A coefficient of 0 counts as 1 and brings back 10. With the
    // contract package, 7 × 2 gives 14 while the base column keeps the former 5.
    struct Case {
        const char* name;
        std::int64_t klucz;
        std::vector<Step> steps;
    } cases[] = {
        {"grouped service keeps its base", 1, {{1.2, 12, 10}, {1.5, 15, 10}, {0, 10, 10}}},
        {"outpatient group of the version in force on the last day", 2, {{1.2, 48, 99}, {1, 40, 99}}},
        {"contract package points of the month", 3, {{2, 14, 5}}},
        {"nothing found gives no points", 4, {{1.5, 0, 5}}},
    };
    auto dm = Module();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened once for all the steps, so each coefficient is applied to a record that already
        // carries the result of the previous one.
        dm->SwiadczeniaPacjentaOtworz(c.klucz);
        for (const Step& st : c.steps) {
            SCOPED_TRACE(st.wsp);
            dm->SwiadczeniaPacjenta.Edit();
            dm->SwiadczeniaPacjenta.FieldByName("WSPOLCZYNNIK").SetAsFloat(st.wsp);
            dm->SwiadczeniaZapisz();
            EXPECT_DOUBLE_EQ(Number("SELECT PUNKTY FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ?", {Variant(c.klucz)}),
                             st.punkty);
            EXPECT_DOUBLE_EQ(
                Number("SELECT PUNKTY_BEZ_WSP FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ?", {Variant(c.klucz)}),
                st.bezWsp);
        }
    }
    // Changing the coefficient recomputes without asking, unlike a change of the quantity.
    EXPECT_TRUE(answers_->questions.empty());
}

TEST_F(Rozliczenia, SettledQuantityFollowsTheCoefficientsAndTheCode)
{
    // UJ2 multiplies by 1.78, so 3 gives 5.34, and UJ3 by 1.85, so 2 gives 3.7. The factor of the
    // code applies when the combined coefficient is 1 or 0; with 1.5 it is ignored. The result is
    // rounded to four decimals, halves to the even digit: 0.0003 × 0.5 = 0.00015 becomes 0.0002,
    // and 0.0001 × 2.5 = 0.00025 becomes 0.0002 as well.
    struct Case {
        const char* name;
        double ilosc, specWsp, suma;
        const char* kod;
        double expected;
    } cases[] = {
        {"fixed factor of UJ2", 3, 0, 1, "UJ2", 5.34},
        {"combined coefficient", 3, 0, 1.5, "", 4.5},
        {"special coefficient times combined", 3, 1.2, 1.5, "", 5.4},
        {"coefficient other than 1 outweighs the code", 3, 0, 1.5, "UJ1", 4.5},
        {"no coefficient at all", 2, 0, 0, "UJ3", 3.7},
        {"half goes down to the even neighbour", 0.0001, 0, 0.5, "", 0.0},
        {"half goes up to the even neighbour", 0.0003, 0, 0.5, "", 0.0002},
        {"half of an even neighbour stays", 0.0001, 0, 2.5, "", 0.0002},
    };
    auto dm = Module();
    std::int64_t klucz = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The coefficients are stored beforehand, while the code and the quantity are typed into
        // the open record, so the recomputation is set off by the edits.
        Service(++klucz, ", SPEC_ROZL_WSP, SUMA_WSPOLCZYNNIKOW", ", ?, ?", {Variant(c.specWsp), Variant(c.suma)});
        dm->SwiadczeniaPacjentaOtworz(klucz);
        dm->SwiadczeniaPacjenta.Edit();
        dm->SwiadczeniaPacjenta.FieldByName("SPEC_ROZL").SetAsString(c.kod);
        dm->SwiadczeniaPacjenta.FieldByName("ILOSC").SetAsFloat(c.ilosc);
        // The tolerance is far below the rounding step of 0.0001, so a result rounded the other
        // way would still fail.
        EXPECT_NEAR(dm->SwiadczeniaPacjenta.FieldByName("ILOSC_ROZL").AsFloat(), c.expected, 1e-9);
        // Cancelling ends the edit before the next case opens another record in the same module.
        dm->SwiadczeniaAnuluj();
    }
    // A quantity of 0 leaves the settled quantity as it was.
    Service(++klucz, ", ILOSC_ROZL", ", 7");
    dm->SwiadczeniaPacjentaOtworz(klucz);
    dm->SwiadczeniaPacjenta.Edit();
    // Setting the coefficient afterwards would start a recomputation, and 0 × 2 would overwrite
    // the 7 with 0.
    dm->SwiadczeniaPacjenta.FieldByName("ILOSC").SetAsFloat(0);
    dm->SwiadczeniaPacjenta.FieldByName("SUMA_WSPOLCZYNNIKOW").SetAsFloat(2);
    EXPECT_DOUBLE_EQ(dm->SwiadczeniaPacjenta.FieldByName("ILOSC_ROZL").AsFloat(), 7);
}

TEST_F(Rozliczenia, QuantityChangeAsksBeforeRecomputingPoints)
{
    // The package gives 7 points and the coefficient is 2, so a recomputation yields 14, clearly
    // apart from the stored 5. The new quantity of 4 does not enter the points.
    Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY) VALUES (1, 2, 2022, 8, 7)");
    Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, ID_PAKIETU, MIESIAC) VALUES (1, 3, 7, 1, 8, 3)");
    Service(1, ", UMOWA_NFZ, PUNKTY", ", 3, 5");
    Exec("UPDATE SWIADCZENIA_PACJENTA SET WSPOLCZYNNIK = 2 WHERE KLUCZ = 1");
    auto dm = Module();
    struct Case {
        const char* name;
        bool setting;
        std::vector<bool> answers;
        double punkty;
        std::size_t questions;
    } cases[] = {{"without the setting nothing is asked", false, {}, 5, 0},
                 {"No keeps the points", true, {false}, 5, 1},
                 {"Yes recomputes them", true, {true}, 14, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The module already exists at this point, so the setting has to be read at the time of
        // the change and not when the module is made.
        variables_.SetParamText(c.setting ? "[Wskazniki]\nPowtorneWyliczeniaPunktow=T\n" : "");
        Answer(c.answers);
        dm->SwiadczeniaPacjentaOtworz(1);
        dm->SwiadczeniaPacjenta.Edit();
        dm->SwiadczeniaPacjenta.FieldByName("ILOSC").SetAsFloat(4);
        EXPECT_DOUBLE_EQ(dm->SwiadczeniaPacjenta.FieldByName("PUNKTY").AsFloat(), c.punkty);
        // The settled quantity follows the quantity in every case.
        EXPECT_DOUBLE_EQ(dm->SwiadczeniaPacjenta.FieldByName("ILOSC_ROZL").AsFloat(), 4);
        EXPECT_EQ(answers_->questions.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(answers_->questions.front(), "Czy wyliczyć na nowo ilość punktów ?");
        }
        // The edit is dropped, so the next case starts again from the stored 5 points.
        dm->SwiadczeniaAnuluj();
    }
    // A new row never gets its points recomputed.
    variables_.SetParamText("[Wskazniki]\nPowtorneWyliczeniaPunktow=T\n");
    // A Yes stands ready, so if the module did ask, the points would change and the question would
    // be recorded.
    Answer({true});
    dm->SwiadczeniaPacjentaOtworz(1, 100, 10, 1);
    dm->SwiadczeniaPacjentaUtworz(object_, 2, 3, 7, 1, 5, "", "K1", Day(2022, 3, 10), Day(2022, 3, 10), "");
    // A recomputation would give 7 × 3 = 21 here. The 5 passed when the row was created has to
    // stay.
    dm->SwiadczeniaPacjenta.FieldByName("WSPOLCZYNNIK").SetAsFloat(3);
    dm->SwiadczeniaPacjenta.FieldByName("ILOSC").SetAsFloat(2);
    EXPECT_DOUBLE_EQ(dm->SwiadczeniaPacjenta.FieldByName("PUNKTY").AsFloat(), 5);
    EXPECT_TRUE(answers_->questions.empty());
    dm->SwiadczeniaAnuluj();
}

TEST_F(Rozliczenia, PeriodSetsTheQuantityOfDayCountedServices)
{
    // 4 March 2022 is a Friday. With this holiday and the weekend taken out, 3 to 7 March leaves
    // Thursday and Monday, hence 2 working days.
    Exec("INSERT INTO SWIETA (DATA, NAZWA) VALUES ('2022-03-04', 'Święto')");
    // Scheme OZ counts both end days, so 3 to 7 March is 5. OB counts the difference of the dates,
    // 4, with at least 1 for a single day. The hours play no part: from 10:00 on the 3rd to
    // midnight of the 7th is less than four full days and still counts as 4.
    struct Case {
        const char* name;
        const char* kind;
        std::int64_t swiadczenie;
        bool personDays;
        TDateTime od, kon;
        double quantity;
    } cases[] = {
        {"OZ, 3-7 March", "P", 3, false, Day(2022, 3, 3), Day(2022, 3, 7, 14), 5},
        {"OB, 3-7 March", "S", 2, false, Day(2022, 3, 3, 10), Day(2022, 3, 7), 4},
        {"OB, one day", "P", 2, false, Day(2022, 3, 3, 8), Day(2022, 3, 3, 20), 1},
        {"working days of 3-7 March", "S", 3, true, Day(2022, 3, 3), Day(2022, 3, 7), 2},
        {"K1 keeps its quantity", "P", 1, false, Day(2022, 3, 3), Day(2022, 3, 7), 9},
        {"another object kind keeps it", "X", 3, false, Day(2022, 3, 3), Day(2022, 3, 7), 9},
    };
    auto dm = Module();
    std::int64_t klucz = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind is changed on the object that the module already points to, and it must be set
        // before the dates are edited, since the quantity is computed during those edits.
        object_.Rodzaj = c.kind;
        dm->OsobodniSw = c.personDays;
        // Both quantities start at 9, a value that none of the computed periods gives, so a kept
        // quantity can be told from a new one.
        Service(++klucz, ", ILOSC_ROZL", ", 9");
        Exec("UPDATE SWIADCZENIA_PACJENTA SET SWIADCZENIE = ?, ILOSC = 9 WHERE KLUCZ = ?",
             {Variant(c.swiadczenie), Variant(klucz)});
        dm->SwiadczeniaPacjentaOtworz(klucz);
        dm->SwiadczeniaPacjenta.Edit();
        // After this line the period is still 3 to 10 March. The quantity is checked once the
        // second date is in.
        dm->SwiadczeniaPacjenta.FieldByName("DATA_OD").SetAsDateTime(c.od);
        dm->SwiadczeniaPacjenta.FieldByName("DATA_DO").SetAsDateTime(c.kon);
        EXPECT_DOUBLE_EQ(dm->SwiadczeniaPacjenta.FieldByName("ILOSC").AsFloat(), c.quantity);
        // The new quantity is settled at once.
        EXPECT_DOUBLE_EQ(dm->SwiadczeniaPacjenta.FieldByName("ILOSC_ROZL").AsFloat(), c.quantity);
        dm->SwiadczeniaAnuluj();
    }
}

TEST_F(Rozliczenia, ModifierTakesThePreviousFactorOutFirst)
{
    // The stored 12 points already include the factor 1.2, so the base is 10.
    Service(1, ", PUNKTY, MODYFIKATOR, MODYF_WARTOSC", ", 12, 'M12', 1.2");
    // The steps follow one another on the same open record: 12 / 1.2 × 1.5 = 15, then 15 / 1.5 =
    // 10 with no modifier. An unknown code acts like an empty one. The factor is 0 after both, and
    // dividing by it has to be avoided when M12 is set again and gives 12.
    struct Case {
        const char* code;
        double punkty, wartosc;
    } cases[] = {{"M15", 15, 1.5}, {"", 10, 0}, {"NIEZNANY", 10, 0}, {"M12", 12, 1.2}};
    auto dm = Module();
    dm->SwiadczeniaPacjentaOtworz(1);
    dm->SwiadczeniaPacjenta.Edit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dm->SwiadczeniaPacjenta.FieldByName("MODYFIKATOR").SetAsString(c.code);
        EXPECT_DOUBLE_EQ(dm->SwiadczeniaPacjenta.FieldByName("PUNKTY").AsFloat(), c.punkty);
        EXPECT_DOUBLE_EQ(dm->SwiadczeniaPacjenta.FieldByName("MODYF_WARTOSC").AsFloat(), c.wartosc);
    }
}

TEST_F(Rozliczenia, ChemotherapyTakesTheCardOrAnEarlierDocumentation)
{
    object_.Rodzaj = "S";
    // For stay 100, with PODSTAWA D, the card number DILO/123 becomes the documentation and DILO
    // its code. Stay 101 has another PODSTAWA, so its number X is not used.
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, PODSTAWA, SKR_NUMERZGL) VALUES (100, 1, 'S', 'D', 'DILO/123')");
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, PODSTAWA, SKR_NUMERZGL) VALUES (101, 1, 'S', 'S', 'X')");
    Service(1);
    // An earlier service of stay 101 that is already marked CHEMIA. Service 3 of the same stay
    // takes over its documentation and code.
    Service(2, ", WERSJA_GRUPERA, DOD_DOKUMENTACJA, DOD_DOKUMENTACJA_KOD", ", 'CHEMIA', 'KARTA-9', 'KOD9'");
    Exec("UPDATE SWIADCZENIA_PACJENTA SET POBYT = 101 WHERE KLUCZ = 2");
    Service(3);
    Exec("UPDATE SWIADCZENIA_PACJENTA SET POBYT = 101 WHERE KLUCZ = 3");
    // A service with documentation of its own. It keeps that, and the code KOD9 of service 2 must
    // not be added to it.
    Service(4, ", DOD_DOKUMENTACJA", ", 'WŁASNA'");
    Exec("UPDATE SWIADCZENIA_PACJENTA SET POBYT = 101 WHERE KLUCZ = 4");
    struct Case {
        const char* name;
        std::int64_t pobyt, klucz;
        const char* dok;
        const char* kod;
    } cases[] = {{"oncology card of the stay", 100, 1, "DILO/123", "DILO"},
                 {"earlier chemotherapy of the stay", 101, 3, "KARTA-9", "KOD9"},
                 {"own documentation is kept", 101, 4, "WŁASNA", ""}};
    auto dm = Module();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The visit object has to name the stay of the opened service, because otherwise it would
        // still name the stay of the previous case.
        object_.FieldByName("pobyt").SetAsInteger(c.pobyt);
        dm->SwiadczeniaPacjentaOtworz(c.klucz);
        dm->SwiadczeniaPacjenta.Edit();
        // This assignment alone starts the search for documentation. Both fields are checked
        // before anything is saved.
        dm->SwiadczeniaPacjenta.FieldByName("WERSJA_GRUPERA").SetAsString("CHEMIA");
        EXPECT_EQ(Field(*dm, "DOD_DOKUMENTACJA"), c.dok);
        EXPECT_EQ(Field(*dm, "DOD_DOKUMENTACJA_KOD"), c.kod);
        dm->SwiadczeniaAnuluj();
    }
}

// --- special settlements and purchase-invoice links --------------------------------

TEST_F(Rozliczenia, SpecialSettlementsGiveTheCombinedCoefficient)
{
    struct Row {
        const char* kod;
        double wsp;
        const char* sposob;
    };
    // The S coefficients are added up, the others are multiplied, and the two results are
    // multiplied together: (0.2 + 0.3) × 1.5 = 0.75. A missing or zero sum, or a zero product,
    // counts as 1. An empty SPOSOB is treated as multiplied, so the last case gives 1 × 2 = 2.
    struct Case {
        const char* name;
        std::vector<Row> rows;
        double expected;
    } cases[] = {
        {"added and multiplied", {{"A1", 0.2, "S"}, {"A2", 0.3, "S"}, {"M1", 1.5, "M"}}, 0.75},
        {"one multiplied alone", {{"M1", 1.2, "M"}}, 1.2},
        {"a product of 0 counts as 1", {{"M1", 0, "M"}}, 1},
        {"added summing to 0 count as 1", {{"A1", 0, "S"}, {"M1", 2, ""}}, 2},
    };
    auto dm = Module();
    std::int64_t klucz = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Service(++klucz, ", SUMA_WSPOLCZYNNIKOW, ILOSC_ROZL", ", 1, 2");
        // The quantity 2 makes the settled quantity twice the coefficient, for example 1.5 for
        // 0.75, so the two columns can't be confused.
        Exec("UPDATE SWIADCZENIA_PACJENTA SET ILOSC = 2 WHERE KLUCZ = ?", {Variant(klucz)});
        dm->SwiadczeniaPacjentaOtworz(klucz);
        for (const Row& r : c.rows) {
            dm->SpecjalneRozliczeniaAppend();
            dm->SpecjalneRozliczenia.FieldByName("SPECJ_ROZLICZENIE").SetAsString(r.kod);
            dm->SpecjalneRozliczenia.FieldByName("WSPOLCZYNNIK").SetAsFloat(r.wsp);
            dm->SpecjalneRozliczenia.FieldByName("SPOSOB").SetAsString(r.sposob);
            // Each save also recomputes and stores the coefficient of the service. The values are
            // compared after the last row.
            dm->SpecjalneRozliczeniaZapisz();
        }
        EXPECT_NEAR(Number("SELECT SUMA_WSPOLCZYNNIKOW FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ?", {Variant(klucz)}),
                    c.expected, 1e-9);
        // The settled quantity follows the new coefficient.
        EXPECT_NEAR(Number("SELECT ILOSC_ROZL FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ?", {Variant(klucz)}),
                    2 * c.expected, 1e-9);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM SPECJALNE_ROZLICZENIA WHERE SWIADCZENIE_PACJENTA = ?", {Variant(klucz)})
                      .AsInteger(),
                  static_cast<std::int64_t>(c.rows.size()));
        // Deleting every settlement brings the coefficient back to 1.
        while (!dm->SpecjalneRozliczenia.IsEmpty())
            dm->SpecjalneRozliczeniaUsun();
        EXPECT_DOUBLE_EQ(
            Number("SELECT SUMA_WSPOLCZYNNIKOW FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ?", {Variant(klucz)}), 1);
    }
    // The recomputation alone: a service with no settlement gets 1.
    Service(++klucz, ", SUMA_WSPOLCZYNNIKOW", ", 3");
    dm->SwiadczeniaPacjentaOtworz(klucz);
    // Called directly, with no settlement being saved or deleted. The stored 3 is replaced in the
    // database by 1.
    dm->PrzeliczWspolczynnikiSpecRozl();
    EXPECT_DOUBLE_EQ(Number("SELECT SUMA_WSPOLCZYNNIKOW FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ?", {Variant(klucz)}),
                     1);
}

TEST_F(Rozliczenia, SettlementAndCoefficientAreSavedTogetherOrNotAtAll)
{
    Service(1, ", SUMA_WSPOLCZYNNIKOW", ", 1");
    auto dm = Module();
    // The service is read before the change below, so the module holds an outdated copy when it
    // comes to saving the coefficient.
    dm->SwiadczeniaPacjentaOtworz(1);
    // Another workstation changes the service meanwhile: its save is refused,
    // and the settlement goes with it.
    Exec("UPDATE SWIADCZENIA_PACJENTA SET KOSZT = 5 WHERE KLUCZ = 1");
    dm->SpecjalneRozliczeniaAppend();
    dm->SpecjalneRozliczenia.FieldByName("SPECJ_ROZLICZENIE").SetAsString("M1");
    dm->SpecjalneRozliczenia.FieldByName("WSPOLCZYNNIK").SetAsFloat(1.5);
    EXPECT_THROW(dm->SpecjalneRozliczeniaZapisz(), Error);
    // The new settlement conflicts with nothing itself. It is missing because it shares the fate
    // of the service's save, and the open set has to drop it as well.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SPECJALNE_ROZLICZENIA").AsInteger(), 0);
    EXPECT_DOUBLE_EQ(Number("SELECT SUMA_WSPOLCZYNNIKOW FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 1"), 1);
    EXPECT_TRUE(dm->SpecjalneRozliczenia.IsEmpty());
    // Read afresh, both are saved.
    dm->SpecjalneRozliczeniaAppend();
    // The test does not open the service again. The refused save must therefore have reread it, or
    // this second attempt would fail in the same way.
    dm->SpecjalneRozliczenia.FieldByName("SPECJ_ROZLICZENIE").SetAsString("M1");
    dm->SpecjalneRozliczenia.FieldByName("WSPOLCZYNNIK").SetAsFloat(1.5);
    dm->SpecjalneRozliczeniaZapisz();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SPECJALNE_ROZLICZENIA").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(Number("SELECT SUMA_WSPOLCZYNNIKOW FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 1"), 1.5);
    // The catalogue holds only UJ2, so the code M1 has no description. That does not stop the
    // settlement from being saved.
    EXPECT_EQ(dm->SpecjalneRozliczenia.FieldByName("OpisKodu").AsString(), "");
}

class FakturyZakupu : public Rozliczenia {
protected:
    void SetUp() override
    {
        // The stock documents below build on the common rows and use Exec, so the parent's setup
        // has to run first.
        Rozliczenia::SetUp();
        // The two name parts are stored with surplus spaces and have to be shown as Hurtownia
        // Leków, trimmed and joined with one space.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA1, NAZWA2, NIP) VALUES (5, 'Hurt', ' Hurtownia ', 'Leków  ', "
             "'1234567890')");
        // One piece holds 2.5 units of measure. This turns the quantities in pieces into the
        // fields ending in _jm.
        Exec("INSERT INTO PRODUKTY (KLUCZ, ILOSC_J_MIARY) VALUES (8, 2.5)");
        Exec("INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT, SERIA) VALUES (9, 8, 'S-01')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (912, 'Apteka', 'APT')");
        // The document number is padded with spaces to 15 characters. The receipt number shows it
        // trimmed, followed by the unit's IDENT, the type, the month and the year:
        // 14/APT/PZ/3/2022.
        Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, FIRMA, FAKTURA, DATA_WYST, NR_DOKUM, TYP_DOKUM, ROK, MIESIAC) "
             "VALUES (70, 912, 5, 'FV 12/2022', '2022-03-01', LPAD('14', 15, ' '), 'PZ', 2022, 3)");
        // A line of 100 pieces at 1.23456, shared by all the links in these tests.
        Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, POZYCJA, ILOSC, CENA) "
             "VALUES (71, 70, 9, 3, 100, 1.23456)");
        Service(1);
        Service(2);
    }
    // Opens the service first, because the link is added to the service that is open. When the
    // save throws, the unsaved row stays in the dataset and the caller has to cancel it.
    void Link(TdmSwiadczeniaPacjenta& dm, std::int64_t swiadczenie, double ilosc)
    {
        dm.SwiadczeniaPacjentaOtworz(swiadczenie);
        dm.FakturyZakupuAppend();
        dm.FakturyZakupu.FieldByName("POZYCJA_OBROTU").SetAsInteger(71);
        dm.FakturyZakupu.FieldByName("ILOSC_SUBST_CZ").SetAsFloat(ilosc);
        dm.FakturyZakupuZapisz();
    }
};

TEST_F(FakturyZakupu, LinksShowTheLineAndWhatRemainsOnIt)
{
    auto dm = Module();
    Link(*dm, 1, 30);
    Link(*dm, 2, 45);
    // The remainder belongs to the invoice line and not to one link, so both services show 100 -
    // 30 - 45 = 25 pieces, or 62.5 units.
    for (std::int64_t s : {1, 2}) {
        SCOPED_TRACE(s);
        dm->SwiadczeniaPacjentaOtworz(s);   // the service's links open with it
        auto& f = dm->FakturyZakupu;
        // The fields below need a current row, so the test stops here if the link is missing.
        ASSERT_EQ(f.RecordCount(), 1);
        EXPECT_DOUBLE_EQ(f.FieldByName("Pozostalo").AsFloat(), 25);
        EXPECT_DOUBLE_EQ(f.FieldByName("Pozostalo_jm").AsFloat(), 62.5);
        EXPECT_EQ(f.FieldByName("SprzedajacyNazwa").AsString(), "Hurtownia Leków");
        EXPECT_EQ(f.FieldByName("SprzedajacyNIP").AsString(), "1234567890");
        EXPECT_EQ(f.FieldByName("NrFaktury").AsString(), "FV 12/2022");
        EXPECT_EQ(f.FieldByName("NrPz").AsString(), "14/APT/PZ/3/2022") << "the receipt's number";
        EXPECT_EQ(f.FieldByName("NrPozycji").AsInteger(), 3);
        EXPECT_EQ(f.FieldByName("Produkt").AsInteger(), 8);
        EXPECT_EQ(f.FieldByName("Seria").AsString(), "S-01");
    }
    dm->SwiadczeniaPacjentaOtworz(1);
    // The link of service 1 is 30 pieces: 30 × 2.5 = 75 units, worth 30 × 1.23456 = 37.0368.
    EXPECT_DOUBLE_EQ(dm->FakturyZakupu.FieldByName("Ilosc_jm").AsFloat(), 75);
    EXPECT_DOUBLE_EQ(dm->FakturyZakupu.FieldByName("Wartosc").AsFloat(), 37.0368);
    // Opened by the invoice line instead of the service, which brings the links of both services
    // into one set.
    dm->FakturyZakupuOtworz(0, 71);
    EXPECT_EQ(dm->FakturyZakupu.RecordCount(), 2);
    // One call deletes all the links of the open set, both of them here. Special settlements, in
    // contrast, are deleted one at a time.
    dm->FakturyZakupuUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FAKTURY_SWIADCZENIA_PACJENTA").AsInteger(), 0);
}

TEST_F(FakturyZakupu, QuantityMustBePositiveAndWithinTheRemainder)
{
    auto dm = Module();
    // This leaves 25 of the 100 pieces for the cases below.
    Link(*dm, 1, 75);
    struct Case {
        const char* name;
        double ilosc;
        bool accepted;
    } cases[] = {{"zero", 0, false}, {"negative", -1, false}, {"above the remainder", 25.0001, false},
                 {"the whole remainder", 25, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.accepted) {
            Link(*dm, 2, c.ilosc);
        } else {
            EXPECT_THROW(Link(*dm, 2, c.ilosc), Error);
            // Removes the refused row, so the next attempt starts from a dataset that is not being
            // edited.
            dm->FakturyZakupuAnuluj();
        }
        EXPECT_EQ(Value("SELECT COUNT(*) FROM FAKTURY_SWIADCZENIA_PACJENTA WHERE SWIADCZENIE_PACJENTA = 2").AsInteger(),
                  c.accepted ? 1 : 0);
    }
    // Changing a stored link counts the rest of the line without itself.
    dm->SwiadczeniaPacjentaOtworz(1);
    // Service 2 now holds 25 pieces, so this link may take up to 100 - 25 = 75. That is why 76 is
    // refused and 70 accepted. If its own 75 were counted as used, nothing would remain and 70
    // would be refused too.
    dm->FakturyZakupu.Edit();
    dm->FakturyZakupu.FieldByName("ILOSC_SUBST_CZ").SetAsFloat(76);
    EXPECT_THROW(dm->FakturyZakupuZapisz(), Error);
    dm->FakturyZakupuAnuluj();
    dm->FakturyZakupu.Edit();
    dm->FakturyZakupu.FieldByName("ILOSC_SUBST_CZ").SetAsFloat(70);
    dm->FakturyZakupuZapisz();
    EXPECT_DOUBLE_EQ(Number("SELECT ILOSC_SUBST_CZ FROM FAKTURY_SWIADCZENIA_PACJENTA WHERE SWIADCZENIE_PACJENTA = 1"),
                     70);
}

} // namespace
