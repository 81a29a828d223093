// Drugs given from the drug kit during an operation, over the test warehouse
// on a database made by the updater's scripts: the day's issue document, the
// closed month and the posted day, the cost of the operation kept with each
// item in one transaction, scanned package codes and the kit's choice; and
// the program's stand-in warehouse.
#include "Farmakoterapia.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "oDaneWizyty.h"
#include "oFinanse.h"
#include "support/MagazynTestowy.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <tuple>
#include <string>
#include <utility>

using namespace qel;

namespace {

TDateTime Day(int y, int m, int d, int h = 0) { return EncodeDate(y, m, d) + h / 24.0; }
const TDateTime kDzien = Day(2024, 6, 10, 9);

std::string Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

class DrugKit : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Gabinet zabiegowy', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (30, 'Blok operacyjny', 'B', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (40, 'Poradnia', 'P', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (41, 'Oddział', 'O', 'N')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, NAZWA_HANDLOWA, KOD_KRESKOWY) VALUES (1, 'Ketonal', '5909990000001')");
        Batch(11, 10, "AB12", 2.5, Day(2026, 11, 30));
        Batch(12, 30, "CD34", 4.0, Day(2026, 11, 30));
        Batch(13, 10, "EF56", 3.0, Day(2025, 1, 31));
        Operation(500, kDzien);
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(answers_);
        KontekstWizyty kw;
        kw.Zegar = [] { return kDzien; };
        wizyta_ = std::make_unique<TobjDaneWizyty>(*system_, kw);
        wizyta_->SetZaklad(10);
        wizyta_->UstawPacjentaPobytWizyte(1, 100, 1);
        wizyta_->dmHistoria().HistoriaOtworz(500);
        magazyn_ = std::make_unique<qel::test::MagazynTestowy>(*system_);
    }
    void TearDown() override
    {
        kit_.reset();
        magazyn_.reset();
        wizyta_.reset();
        SetUserInteraction(previous_);
    }

    void Batch(std::int64_t key, std::int64_t unit, const char* seria, double cena, TDateTime expiry)
    {
        Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, SERIA, ILOSC, CENA, DATA_WAZNOSCI) "
             "VALUES (?, ?, 1, ?, 10, ?, ?)",
             {Variant(key), Variant(unit), Variant(std::string(seria)), Variant(cena), Variant::FromDateTime(expiry)});
    }
    void Operation(std::int64_t key, TDateTime when)
    {
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, TYP, RODZAJ, KOSZT) "
             "VALUES (?, 1, 100, 10, 1, ?, 'O', 'B', 0)",
             {Variant(key), Variant::FromDateTime(when)});
    }
    Farmakoterapia& Kit()
    {
        if (!kit_) {
            KontekstFarmakoterapii k;
            k.OkresOtwarty = [this](int m, int y, const std::string& section) {
                return !closed_.count(section + "/" + std::to_string(y) + "/" + std::to_string(m));
            };
            k.Uzytkownik = 5;
            kit_ = std::make_unique<Farmakoterapia>(wizyta_->objFinanse(), *magazyn_, k, true);
            kit_->Install();
        }
        return *kit_;
    }
    double Koszt() { return Value("SELECT KOSZT FROM HISTORIA WHERE KLUCZ = 500").AsFloat(); }
    std::int64_t Count(const std::string& sql) { return Value(sql).AsInteger(); }
    void NewItem(std::int64_t batch)
    {
        magazyn_->Wybor = batch;
        Kit().NowaPozycja();
        Kit().ZapiszPozycje();
    }
    void Doses(double n)
    {
        TQelClientDataSet& po = Kit().Dokumenty().PozycjaObrotu();
        po.Edit();
        po.FieldByName("ILOSC_DAWEK").SetAsFloat(n);
        Kit().ZapiszPozycje();
    }

    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TobjDaneWizyty> wizyta_;
    std::unique_ptr<qel::test::MagazynTestowy> magazyn_;
    std::unique_ptr<Farmakoterapia> kit_;
    std::set<std::string> closed_;
};

TEST_F(DrugKit, AdministrationsOfOneKitAndDayShareOneIssueDocumentAndTheNextDayMakesAnother)
{
    Kit().DokumentFarmakoterapii(10, kDzien);
    Kit().DokumentFarmakoterapii(10, kDzien + 0.2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE ZAKLAD = 10 AND ROK = 2024 AND MIESIAC = 6 AND "
                    "PRZYCH_ROZCH = '-' AND TYP_DOKUM = 'RW' AND PODTYP_DOKUM = 'PLP' AND TYP = 'L' AND "
                    "ZAKLAD_PRZYJ = 10"),
              1);
    Kit().DokumentFarmakoterapii(10, kDzien + 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU"), 2);
    Kit().DokumentFarmakoterapii(10, kDzien);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU"), 2) << "the earlier day's document is found again";
    Kit().DokumentFarmakoterapii(30, kDzien);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU"), 3) << "another kit has its own";

    NewItem(11);
    NewItem(11);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT OBROTYMAGAZYNU) FROM POZYCJAOBROTU"), 1);
    EXPECT_EQ(Count("SELECT MAX(POZYCJA) FROM POZYCJAOBROTU"), 2);
}

TEST_F(DrugKit, AClosedMonthRefusesAndShowsInTheStatusAndStates)
{
    closed_.insert("10/2024/6");
    EXPECT_EQ(Message([&] { Kit().DokumentFarmakoterapii(10, kDzien); }), "Miesiąc apteczki jesyt już zamknięty");
    EXPECT_FALSE(Kit().Stany().APTECZKADOZAPISU);
    EXPECT_EQ(Kit().TekstStatusu(), "Miesiąc apteczki jest zamknięty");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU"), 0);
    // The month is the kit's own: another kit's section is open.
    Kit().DokumentFarmakoterapii(30, kDzien);
    EXPECT_TRUE(Kit().Stany().APTECZKADOZAPISU);
}

TEST_F(DrugKit, APostedDayRefusesNewItemsWhileTheNextDayIsFree)
{
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, DATA_WYST) "
         "VALUES (900, 10, 2024, 6, '-', 'RW', 'PLP', ?)",
         {Variant::FromDateTime(Day(2024, 6, 10))});
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, TYP, ORYGINAL) VALUES (901, 'E', 900)");
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT) VALUES (902, 901)");
    EXPECT_TRUE(Kit().JestDekretacja());
    EXPECT_TRUE(Kit().Stany().APTECZKAZADEKRETOWANA);
    EXPECT_EQ(Kit().TekstStatusu(), "Dokument apteczki jest zadekretowany");
    magazyn_->Wybor = 11;
    EXPECT_EQ(Message([&] { Kit().NowaPozycja(); }), "Dokument rozchodowy jest już zadekretowany");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU"), 0);
    Kit().DokumentFarmakoterapii(10, kDzien + 1);
    EXPECT_FALSE(Kit().JestDekretacja());
}

TEST_F(DrugKit, TheCostGainsOnlyTheChangeOfAnEditAndLosesADeletedItem)
{
    NewItem(11);
    EXPECT_DOUBLE_EQ(Koszt(), 2.5);
    NewItem(12 - 1);
    EXPECT_DOUBLE_EQ(Koszt(), 5.0);
    Doses(3);   // 2.50 -> 7.50
    EXPECT_DOUBLE_EQ(Koszt(), 10.0);
    EXPECT_DOUBLE_EQ(Kit().dmHistoriaFarmakoterapii().Historia.FieldByName("KOSZT").AsFloat(), 10.0);
    Kit().UsunPozycje();
    EXPECT_EQ(answers_->questions.back(), "Czy usunąć podanie leku ?");
    EXPECT_DOUBLE_EQ(Koszt(), 2.5);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU"), 1);
}

TEST_F(DrugKit, ADeleteAnsweredNoChangesNothing)
{
    NewItem(11);
    SetUserInteraction(std::make_shared<ScriptedInteraction>(std::vector<bool>{false}));
    Kit().UsunPozycje();
    EXPECT_DOUBLE_EQ(Koszt(), 2.5);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU"), 1);
    SetUserInteraction(answers_);
}

TEST_F(DrugKit, AFailedSaveRollsBackTheItemAndTheCost)
{
    NewItem(11);
    Exec("ALTER TABLE HISTORIA ADD CONSTRAINT TEST_KOSZT CHECK (KOSZT IS NULL OR KOSZT < 5)");
    TQelClientDataSet& po = Kit().Dokumenty().PozycjaObrotu();
    po.Edit();
    po.FieldByName("ILOSC_DAWEK").SetAsFloat(4);   // 10.00: the cost's write fails
    EXPECT_THROW(Kit().ZapiszPozycje(), std::exception);
    EXPECT_DOUBLE_EQ(Koszt(), 2.5);
    EXPECT_DOUBLE_EQ(Value("SELECT WARTOSC FROM POZYCJAOBROTU").AsFloat(), 2.5);
    EXPECT_DOUBLE_EQ(Kit().dmHistoriaFarmakoterapii().Historia.FieldByName("KOSZT").AsFloat(), 2.5);
    magazyn_->Wybor = 12 - 1;
    Kit().NowaPozycja();
    EXPECT_THROW(Kit().ZapiszPozycje(), std::exception);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU"), 1) << "the new item went with the cost";
    EXPECT_DOUBLE_EQ(Koszt(), 2.5);
}

TEST(DrugKitCodes, PackageCodesAsTheyAreScanned)
{
    const std::string gtin = "05909990000001";
    struct Case {
        const char* name;
        std::string text;
        std::string ean, seria, error;
    } cases[] = {
        {"13 digits", "5909990000001", "5909990000001", "", ""},
        {"14 digits", gtin, gtin, "", ""},
        {"GS1 with the group separator", "01" + gtin + "17261130" + "10AB12\x1d" "21XYZ9", gtin, "AB12", ""},
        {"GS1 bracketed", "(01)" + gtin + "(17)261130(10)AB12(21)XYZ9", gtin, "AB12", ""},
        {"PPN", "9N#110375286414#1T#12345ABCD#D#261130#S#12345XYZ", "110375286414", "12345ABCD", ""},
        {"12 digits", "590999000000", "", "", "Nie rozpoznano kodu"},
        {"garbage", "ala ma kota", "", "", "Nie rozpoznano kodu"},
        {"GS1 without its serial", "01" + gtin + "1726113010AB12", "", "", "Nie rozpoznano kodu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KodPodania k;
        const std::string error = Message([&] { k = OdczytajKodPodania(c.text); });
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(k.EAN, c.ean);
        EXPECT_EQ(k.Seria, c.seria);
    }
    EXPECT_EQ(ZnakGrupyKodu("10AB\x1d" "21X"), "10AB^21X");
}

TEST(DrugKitCodes, AWardAdministrationStaysWithinTheWardStay)
{
    const TDateTime przyjecie = Day(2024, 6, 5, 14), wypis = Day(2024, 6, 12, 10);
    EXPECT_EQ(Message([&] { SprawdzDatePodaniaNaOddziale(Day(2024, 6, 4, 23), przyjecie, wypis); }),
              "Data wykonania wcześniejsza od daty przyjęcia na oddiał");
    EXPECT_EQ(Message([&] { SprawdzDatePodaniaNaOddziale(Day(2024, 6, 5, 8), przyjecie, wypis); }), "");
    EXPECT_EQ(Message([&] { SprawdzDatePodaniaNaOddziale(Day(2024, 6, 12, 23), przyjecie, wypis); }), "");
    EXPECT_EQ(Message([&] { SprawdzDatePodaniaNaOddziale(Day(2024, 6, 13, 0), przyjecie, wypis); }),
              "Data wykonania późniejsza od wypisu z oddziału");
    EXPECT_EQ(Message([&] { SprawdzDatePodaniaNaOddziale(Day(2030, 1, 1), przyjecie, 0); }), "");
}

TEST_F(DrugKit, AScannedPackageTakesTheKitsEarliestValidBatchAndSavesAtOnce)
{
    Kit().KodWpisany("01" "05909990000001" "17261130" "10AB12\x1d" "21XYZ9");
    EXPECT_EQ(Value("SELECT WMAGAZYNIE FROM POZYCJAOBROTU").AsInteger(), 11);
    EXPECT_DOUBLE_EQ(Koszt(), 2.5);
    // Without a batch the earliest expiry of the kit that is still valid on
    // the operation's day; an expired one and another kit's are passed over.
    Batch(14, 10, "GH78", 1.0, Day(2024, 6, 1));
    Kit().KodWpisany("5909990000001");
    EXPECT_EQ(Value("SELECT WMAGAZYNIE FROM POZYCJAOBROTU WHERE POZYCJA = 2").AsInteger(), 13);
    EXPECT_EQ(Message([&] { Kit().KodWpisany("5900000000000"); }), "Brak na stanie wskazanego produktu");
    EXPECT_EQ(Message([&] { Kit().KodWpisany("nic"); }), "Nie rozpoznano kodu");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU"), 2);
}

TEST_F(DrugKit, TheKitMustKeepADrugKitForOperations)
{
    EXPECT_EQ(Kit().Magazyn(), 10) << "the visit's unit by default";
    EXPECT_EQ(Message([&] { Kit().WyborApteczki(40); }), "Poradnia - nie obsługuje apteczki dla operacji");
    EXPECT_EQ(Message([&] { Kit().WyborApteczki(41); }), "Oddział - nie obsługuje apteczki dla operacji");
    EXPECT_EQ(Kit().Magazyn(), 10);
    Kit().WyborApteczki(30);
    EXPECT_EQ(Kit().Magazyn(), 30);
    wizyta_->dmHistoria().HistoriaZapisz();
    EXPECT_EQ(Value("SELECT APTECZKA FROM HISTORIA WHERE KLUCZ = 500").AsInteger(), 30);
    NewItem(12);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE ZAKLAD = 30"), 1);
    EXPECT_EQ(magazyn_->Wybory.back().Magazyn, 30);
    EXPECT_FALSE(magazyn_->Wybory.back().NiezeroweDoZmiany);
    Kit().WyczyscApteczke();
    EXPECT_EQ(Kit().Magazyn(), 10) << "cleared, the visit's unit again";
}

TEST_F(DrugKit, TheStandInWarehouseShowsEmptyListsAndRefusesWithItsMessage)
{
    auto zastepczy = MagazynNiedostepny();
    KontekstFarmakoterapii k;
    Farmakoterapia kit(wizyta_->objFinanse(), *zastepczy, k, true);
    kit.Install();
    EXPECT_TRUE(kit.Dokumenty().PozycjaObrotu().Active());
    EXPECT_TRUE(kit.Dokumenty().PozycjaObrotu().IsEmpty());
    EXPECT_EQ(Message([&] { kit.NowaPozycja(); }), "Funkcja jeszcze niedostępna : Podanie leków");
    EXPECT_EQ(Message([&] { kit.KodWpisany("5909990000001"); }), "Funkcja jeszcze niedostępna : Podanie leków");
    EXPECT_EQ(Message([&] { zastepczy->PokazOpisProduktuPharmindex("1"); }),
              "Funkcja jeszcze niedostępna : Podanie leków");
}

// The visit object's change tests as the drug administration calls them.
class RecordingVisit : public TobjDaneWizyty {
public:
    using TobjDaneWizyty::TobjDaneWizyty;
    void AkcjaBeforeEdit(std::int64_t p, std::int64_t s, std::int64_t w, bool, bool, int, bool, bool, bool,
                         const std::string&, bool) override
    {
        calls.push_back("edit " + std::to_string(p) + "/" + std::to_string(s) + "/" + std::to_string(w));
        if (refuse)
            throw Error("Wizyta zablokowana");
    }
    void AkcjaBeforeDelete(std::int64_t p, std::int64_t s, std::int64_t w, bool, bool, int, bool,
                           const std::string&) override
    {
        calls.push_back("delete " + std::to_string(p) + "/" + std::to_string(s) + "/" + std::to_string(w));
        if (refuse)
            throw Error("Wizyta zablokowana");
    }
    void AkcjaAfterPost(bool, int, bool, bool, const std::string&) override { calls.push_back("after post"); }
    std::vector<std::string> calls;
    bool refuse = false;
};

class DrugKitVisit : public DrugKit {
protected:
    void SetUp() override
    {
        DrugKit::SetUp();
        KontekstWizyty kw;
        kw.Zegar = [] { return kDzien; };
        auto v = std::make_unique<RecordingVisit>(*system_, kw);
        visit_ = v.get();
        v->SetZaklad(10);
        v->UstawPacjentaPobytWizyte(1, 100, 1);
        v->dmHistoria().HistoriaOtworz(500);
        wizyta_ = std::move(v);
    }
    RecordingVisit* visit_ = nullptr;
};

TEST_F(DrugKitVisit, ItemsAreAddedEditedAndDeletedOnlyAsTheVisitAllows)
{
    NewItem(11);
    EXPECT_EQ(visit_->calls, (std::vector<std::string>{"edit 1/100/1", "after post"}));
    visit_->calls.clear();
    Doses(2);
    EXPECT_EQ(visit_->calls, (std::vector<std::string>{"edit 1/100/1", "after post"}));
    visit_->refuse = true;
    magazyn_->Wybor = 11;
    EXPECT_EQ(Message([&] { Kit().NowaPozycja(); }), "Wizyta zablokowana");
    EXPECT_EQ(magazyn_->Wybory.size(), 1u) << "no look-up for a refused visit";
    EXPECT_EQ(Message([&] { Kit().UsunPozycje(); }), "Wizyta zablokowana");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU"), 1);
    EXPECT_DOUBLE_EQ(Koszt(), 5.0) << "the refused delete kept the cost";
    visit_->refuse = false;
    visit_->calls.clear();
    Kit().UsunPozycje();
    EXPECT_EQ(visit_->calls, (std::vector<std::string>{"delete 1/100/1"}));
    EXPECT_DOUBLE_EQ(Koszt(), 0);
}

TEST_F(DrugKit, TheDrugFieldChangesOnlyTheBatchOfTheInsertedItem)
{
    magazyn_->Wybor = 11;
    Kit().NowaPozycja();
    const std::int64_t klucz = Kit().Dokumenty().PozycjaObrotu().FieldByName("KLUCZ").AsInteger();
    magazyn_->Wybor = 13;
    Kit().ZmianaPartii();
    TQelClientDataSet& po = Kit().Dokumenty().PozycjaObrotu();
    EXPECT_EQ(po.FieldByName("KLUCZ").AsInteger(), klucz);
    EXPECT_EQ(po.FieldByName("WMAGAZYNIE").AsInteger(), 13);
    Kit().ZapiszPozycje();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU"), 1);
    EXPECT_DOUBLE_EQ(Koszt(), 3.0);
    Kit().AnulujPozycje();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU"), 1);
}

TEST_F(DrugKit, TheFinanceObjectHoldsTheVisitAndKnowsWhenTheDrugTabEdits)
{
    TobjFinanse& f = wizyta_->objFinanse();
    EXPECT_EQ(f.GetQelObject("objDaneWizyty"), wizyta_.get());
    EXPECT_EQ(&wizyta_->objFinanse(), &f) << "made once";
    EXPECT_FALSE(f.Edycja());
    magazyn_->Wybor = 11;
    Kit().NowaPozycja();
    EXPECT_TRUE(f.Edycja());
    Kit().AnulujPozycje();
    EXPECT_FALSE(f.Edycja());
    kit_.reset();
    EXPECT_EQ(wizyta_->GetQelObject("HistoriaFarmakoterapii"), nullptr) << "the form's module leaves with it";
}

// The template itself: its own history module lists the patient's
// administrations (kind "L") and their items side by side.
class DrugKitTemplate : public DrugKit {
protected:
    Farmakoterapia& Template()
    {
        if (!kit_) {
            KontekstFarmakoterapii k;
            k.Uzytkownik = 5;
            kit_ = std::make_unique<Farmakoterapia>(wizyta_->objFinanse(), *magazyn_, k, false);
            kit_->Install();
        }
        return *kit_;
    }
    void Item(std::int64_t key, std::int64_t historia)
    {
        Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, HISTORIA, PACJENT, POBYT, MATERIAL, "
             "WMAGAZYNIE, ILOSC_DAWEK, WARTOSC) VALUES (?, 1, ?, ?, 1, 100, 1, 11, 1, 2.5)",
             {Variant(key), Variant(key), Variant(historia)});
    }
};

TEST_F(DrugKitTemplate, ANewAdministrationIsTheVisitsDrugRecordByTheUser)
{
    Template().NowePodanie(kDzien);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE RODZAJ = 'L' AND PACJENT = 1 AND POBYT = 100 AND "
                    "ZAKLAD = 10 AND WIZYTA = 1 AND OSOBA = 5"),
              1);
    EXPECT_TRUE(Template().Stany().BIEZACEPODANIELEKOW);
    Template().DodajKosztPodania(true, 1.005);
    Template().DodajKosztPodania(true, 1.005);
    EXPECT_DOUBLE_EQ(Value("SELECT KOSZT FROM HISTORIA WHERE RODZAJ = 'L'").AsFloat(), 2.02)
        << "each sum rounded to two decimals, halves away from zero";
}

TEST_F(DrugKitTemplate, TheListsFollowTheirConditionsAndEachOther)
{
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, RODZAJ) VALUES "
         "(601, 1, 100, 10, 1, ?, 'L')",
         {Variant::FromDateTime(kDzien + 0.1)});
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, RODZAJ) VALUES "
         "(602, 1, 90, 10, 1, ?, 'L')",
         {Variant::FromDateTime(kDzien - 30)});
    Item(1, 601);
    Item(2, 500);
    Farmakoterapia& t = Template();
    TQelClientDataSet& h = t.dmHistoriaFarmakoterapii().Historia;
    TQelClientDataSet& po = t.Dokumenty().PozycjaObrotu();
    EXPECT_EQ(h.RecordCount(), 2) << "the stay's drug records and the operation with items";
    EXPECT_EQ(h.FieldByName("KLUCZ").AsInteger(), 601) << "the last administration";
    EXPECT_EQ(po.FieldByName("HISTORIA").AsInteger(), 601) << "its items follow";

    t.KierunekSynchronizacji = "P";
    po.Locate("KLUCZ", {Variant(std::int64_t{2})});
    t.Synchronizacja("P");
    EXPECT_EQ(h.FieldByName("KLUCZ").AsInteger(), 500);
    h.Locate("KLUCZ", {Variant(std::int64_t{601})});
    t.Synchronizacja("H");
    EXPECT_EQ(po.FieldByName("KLUCZ").AsInteger(), 1);

    t.ObjFarmakoterapii.FieldByName("WarunkiFarmakoterapii").SetAsInteger(2);
    t.ObjFarmakoterapii.FieldByName("DataOdFarmakoterapii").SetAsDateTime(DateOf(kDzien - 30));
    t.ObjFarmakoterapii.FieldByName("DataDoFarmakoterapii").SetAsDateTime(DateOf(kDzien - 30));
    t.ObjFarmakoterapii.FieldByName("TylkoBiezacyZakladFarmakoterapii").SetAsBoolean(false);
    t.OtwarcieFarmakoterapii();
    EXPECT_EQ(h.RecordCount(), 1);
    EXPECT_EQ(h.FieldByName("KLUCZ").AsInteger(), 602);
    t.DomyslneWarunki();
    EXPECT_EQ(t.ObjFarmakoterapii.IntOf("WarunkiFarmakoterapii"), 0);
    EXPECT_TRUE(t.ObjFarmakoterapii.BoolOf("TylkoBiezacyZakladFarmakoterapii"));
    EXPECT_EQ(h.RecordCount(), 2);
    t.ZamkniecieFarmakoterapii();
    EXPECT_FALSE(h.Active());
    EXPECT_FALSE(po.Active());
}

TEST_F(DrugKitTemplate, TheAdmissionRoomIssuesFromItsKitOnTheRegistrationDayAndTheWardChecksItsDates)
{
    wizyta_->TypInstalacji = "I";
    wizyta_->FieldByName("IzbaPrzyjec").SetAsInteger(30);
    wizyta_->FieldByName("ZGL_DATA").SetAsDateTime(Day(2024, 6, 8, 22));
    EXPECT_EQ(Template().Magazyn(), 30);
    EXPECT_EQ(Template().DataPodania(), Day(2024, 6, 8));
    EXPECT_EQ(Template().ObjFarmakoterapii.IntOf("ZakladFarmakoterapii"), 30);
    kit_.reset();
    wizyta_->TypInstalacji = "S";
    // The ward stay's dates as the hospital object sets them on opening it.
    wizyta_->FieldByName("NaOddzialeOd").SetAsDateTime(Day(2024, 6, 9, 12));
    wizyta_->FieldByName("NaOddzialeDo").SetAsDateTime(Day(2024, 6, 12, 10));
    EXPECT_EQ(Message([&] { Template().NowePodanie(Day(2024, 6, 8, 23)); }),
              "Data wykonania wcześniejsza od daty przyjęcia na oddiał");
    kit_.reset();
    EXPECT_EQ(Message([&] { Template().NowePodanie(Day(2024, 6, 13, 1)); }),
              "Data wykonania późniejsza od wypisu z oddziału");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE RODZAJ = 'L'"), 0);
}

} // namespace

// The office's drug administration: the visit guard with its whole argument
// sets, the choice of several batches at once as one transaction, and one
// batch left for the user to complete.
class GuardArguments : public TobjDaneWizyty {
public:
    using TobjDaneWizyty::TobjDaneWizyty;
    static std::string B(bool b) { return b ? "T" : "F"; }
    void AkcjaBeforeEdit(std::int64_t p, std::int64_t s, std::int64_t w, bool nfz, bool pytanie, int pe,
                         bool bezPodpisu, bool afterPost, bool rozliczenie, const std::string& typPE,
                         bool danePobytu) override
    {
        calls.push_back("edit " + std::to_string(p) + "/" + std::to_string(s) + "/" + std::to_string(w) + " " +
                        B(nfz) + B(pytanie) + std::to_string(pe) + B(bezPodpisu) + B(afterPost) + B(rozliczenie) +
                        "[" + typPE + "]" + B(danePobytu));
    }
    void AkcjaAfterPost(bool rozliczenie, int pe, bool bezPodpisu, bool odswiezanie, const std::string& typPE) override
    {
        calls.push_back("after post " + B(rozliczenie) + std::to_string(pe) + B(bezPodpisu) + B(odswiezanie) + "[" +
                        typPE + "]");
    }
    std::vector<std::string> calls;
};

class OfficeDrugKit : public DrugKit {
protected:
    void SetUp() override
    {
        DrugKit::SetUp();
        Batch(14, 10, "GH78", 1.75, Day(2026, 11, 30));
        KontekstWizyty kw;
        kw.Zegar = [] { return kDzien; };
        auto v = std::make_unique<GuardArguments>(*system_, kw);
        visit_ = v.get();
        v->SetZaklad(10);
        v->UstawPacjentaPobytWizyte(1, 100, 1);
        wizyta_ = std::move(v);
    }
    Farmakoterapia& Office()
    {
        if (!kit_) {
            KontekstFarmakoterapii k;
            k.Uzytkownik = 5;
            kit_ = std::make_unique<Farmakoterapia>(wizyta_->objFinanse(), *magazyn_, k, false);
            kit_->Install();
            kit_->PodlaczStrazDozodoru();
            kit_->NowePodanie(kDzien);
        }
        return *kit_;
    }
    std::int64_t Podanie() { return Office().dmHistoriaFarmakoterapii().Historia.FieldByName("KLUCZ").AsInteger(); }
    std::string Items()
    {
        std::string s;
        const std::int64_t n = Count("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE HISTORIA = " + std::to_string(Podanie()));
        for (std::int64_t lp = 1; lp <= n; ++lp) {
            const std::string gdzie = " FROM POZYCJAOBROTU WHERE HISTORIA = " + std::to_string(Podanie()) +
                                      " AND POZYCJA = " + std::to_string(lp);
            s += std::to_string(Value("SELECT WMAGAZYNIE" + gdzie).AsInteger()) + ":" +
                 FormatFloat(Value("SELECT ILOSC_DAWEK" + gdzie).AsFloat()) + ":" +
                 FormatFloat(Value("SELECT WARTOSC" + gdzie).AsFloat()) + ";";
        }
        return s;
    }
    static std::string FormatFloat(double v)
    {
        std::ostringstream o;
        o << v;
        return o.str();
    }
    double Cost() { return Value("SELECT COALESCE(KOSZT, 0) FROM HISTORIA WHERE KLUCZ = ?", {Variant(Podanie())}).AsFloat(); }
    GuardArguments* visit_ = nullptr;
};

TEST_F(OfficeDrugKit, TheGuardSeesItsArgumentSetsBeforeEditAndDeleteAndAfterPost)
{
    Office();
    TdmDokumentyMagazynowe& dm = Office().Dokumenty();
    visit_->calls.clear();
    dm.BeforeItemEdit();
    dm.BeforeItemDelete();
    dm.AfterItemPost();
    Office().TestWizytyDozodoru(false);
    EXPECT_EQ(visit_->calls, (std::vector<std::string>{"edit 1/100/1 FT0FFF[]F", "edit 1/100/1 FT0FTF[]F",
                                                         "after post F0FT[]", "edit 1/100/1 FT0FFF[]F"}));
}

TEST_F(OfficeDrugKit, ThreeMarkedBatchesAreThreeSavedItemsOfOneDoseAndTheAdministrationCarriesTheirCost)
{
    Office();
    magazyn_->Zaznaczone = {11, 13, 14};
    visit_->calls.clear();
    Office().WyborLekowDozodoru(true);
    const ArgumentyStanow& a = magazyn_->Wybory.back();
    EXPECT_EQ(std::make_tuple(a.TypMaterialu, a.Magazyn, a.TylkoNiezerowe, a.Pacjent, a.Pobyt, a.WielePozycji,
                              a.NiezeroweDoZmiany),
              std::make_tuple(std::string("L"), std::int64_t{10}, true, std::int64_t{1}, std::int64_t{100}, true, false));
    EXPECT_EQ(Items(), "11:1:2.5;13:1:3;14:1:1.75;");
    EXPECT_DOUBLE_EQ(Cost(), 7.25);
    EXPECT_DOUBLE_EQ(Office().dmHistoriaFarmakoterapii().Historia.FieldByName("KOSZT").AsFloat(), 7.25);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU"), 1);
    EXPECT_EQ(visit_->calls, (std::vector<std::string>(3, "after post F0FT[]")));
    EXPECT_FALSE(Office().Stany().EDYCJAPOZYCJAOBROTU);
}

TEST_F(OfficeDrugKit, ALockRefusedAtTheSecondOfThreeBatchesLeavesNothing)
{
    Office();
    const double before = Cost();
    magazyn_->Zaznaczone = {11, 13, 14};
    magazyn_->ZajetaPartia = 13;
    EXPECT_EQ(Message([&] { Office().WyborLekowDozodoru(true); }), "Dane zajęte, proszę spróbować ponownie za chwilę");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU"), 0) << "not even the day's document";
    EXPECT_DOUBLE_EQ(Cost(), before);
    EXPECT_DOUBLE_EQ(Office().dmHistoriaFarmakoterapii().Historia.FieldByName("KOSZT").AsFloat(), before);
    EXPECT_TRUE(Office().Dokumenty().PozycjaObrotu().IsEmpty());
    EXPECT_FALSE(Office().Stany().EDYCJAPOZYCJAOBROTU);
    magazyn_->ZajetaPartia = 0;
    Office().WyborLekowDozodoru(true);
    EXPECT_EQ(Items(), "11:1:2.5;13:1:3;14:1:1.75;") << "the same choice succeeds once the lock is free";
    EXPECT_DOUBLE_EQ(Cost(), 7.25);
}

TEST_F(OfficeDrugKit, OneBatchLeavesOneUnsavedItemAndItsCancelAlsoCancelsTheDocument)
{
    Office();
    magazyn_->Wybor = 14;
    Office().WyborLekowDozodoru(true);
    TQelClientDataSet& po = Office().Dokumenty().PozycjaObrotu();
    ASSERT_EQ(po.State(), TDataSetState::dsInsert);
    EXPECT_EQ(po.FieldByName("WMAGAZYNIE").AsInteger(), 14);
    EXPECT_EQ(po.FieldByName("HISTORIA").AsInteger(), Podanie());
    EXPECT_DOUBLE_EQ(po.FieldByName("ILOSC_DAWEK").AsFloat(), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU"), 0);
    Office().Dokumenty().ObrotyMagazynu().Edit();
    Office().AnulujPozycje();
    EXPECT_NE(po.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Office().Dokumenty().ObrotyMagazynu().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU"), 0);
}

TEST_F(OfficeDrugKit, TheDrugFieldPutsTheChosenBatchOnTheItemBeingInserted)
{
    Office();
    magazyn_->Wybor = 14;
    Office().WyborLekowDozodoru(true);
    magazyn_->Wybor = 11;
    Office().WyborLekowDozodoru(false);
    EXPECT_FALSE(magazyn_->Wybory.back().WielePozycji);
    TQelClientDataSet& po = Office().Dokumenty().PozycjaObrotu();
    EXPECT_EQ(po.FieldByName("WMAGAZYNIE").AsInteger(), 11);
    Office().ZapiszPozycje();
    EXPECT_EQ(Items(), "11:1:2.5;");
    EXPECT_DOUBLE_EQ(Cost(), 2.5);
}
