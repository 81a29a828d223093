// Stocktaking on a database made by the updater's scripts: the numbers of a
// month's series, the header's date and description, the item checks and
// their messages with a refused item left as typed, the values an item sets
// against the record, the item filter, deleting with the items, and two
// workstations saving stocktakings and counting one asset at once.
#include "dSrodki.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "SlownikiSrodkow.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace qel;

namespace {

std::string Blad(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

class Inwentaryzacja : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        params_.SetParamText(SlownikiSrodkowTekst());
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (1, 'Poradnia lekarza rodzinnego', 'POZ')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (2, 'Pracownia RTG', 'RTG')");
        dm_ = Modul();
    }
    void TearDown() override
    {
        dm_.reset();
        RegisterDatabaseTest::TearDown();
    }
    std::unique_ptr<TdmSrodki> Modul(TdmSystem* system = nullptr)
    {
        SrodkiProgramContext c;
        c.Params = &params_;
        c.RokPrzetwarzany = 2026;
        c.MiesiacPrzetwarzany = 3;
        c.Today = [] { return EncodeDate(2026, 12, 28); };
        return std::make_unique<TdmSrodki>(system ? *system : *system_, c);
    }
    // Year/month/kind/number/unit of every stocktaking, by key.
    std::string Naglowki()
    {
        return Value("SELECT LIST(N, ',') FROM (SELECT ROK || '/' || MIESIAC || '/' || TYPSRODKOW || '/[' || NR_DOKUM "
                     "|| ']/' || ZAKLAD AS N FROM INWENTARYZACJASRODKOW ORDER BY KLUCZ)")
            .AsString();
    }
    std::string Pozycje()
    {
        return Value("SELECT LIST(P, ',') FROM (SELECT POZYCJA || ':' || COALESCE(SRODEKWEWIDENCJI, 0) || ':' || "
                     "ILOSC AS P FROM POZYCJEINWSRODKOW ORDER BY DOKUMENT, POZYCJA)")
            .AsString();
    }
    std::int64_t Nowa(TdmSrodki& dm, std::int64_t zaklad, bool wyposazenie = false)
    {
        dm.CzyWyposazenie = wyposazenie;
        dm.InwentaryzacjaAppend(zaklad);
        const std::int64_t klucz = FieldInt(dm.Inwentaryzacja, "KLUCZ");
        dm.InwentaryzacjaZapisz();
        return klucz;
    }
    void Pozycja(TdmSrodki& dm, std::int64_t srodek, std::int64_t ilosc, const std::string& opis = "")
    {
        dm.PozycjeInwentAppend();
        TQelClientDataSet& p = dm.PozycjeInwent;
        if (srodek > 0)
            p.FieldByName("SRODEKWEWIDENCJI").SetAsInteger(srodek);
        if (ilosc > 0)
            p.FieldByName("ILOSC").SetAsInteger(ilosc);
        if (!opis.empty())
            p.FieldByName("INNYSRODEK").SetAsString(opis);
    }
    TQelParamList params_;
    std::unique_ptr<TdmSrodki> dm_;
};

} // namespace

TEST_F(Inwentaryzacja, NumbersRunPerMonthAndKindAndARepeatedNumberIsRefused)
{
    TQelClientDataSet& h = dm_->Inwentaryzacja;
    dm_->InwentaryzacjaAppend(1);
    EXPECT_EQ(FieldDate(h, "DATA_WYST"), EncodeDate(2026, 3, 31));
    EXPECT_EQ(h.FieldByName("OpisZakladu").AsString(), "Poradnia lekarza rodzinnego");
    dm_->InwentaryzacjaZapisz();
    EXPECT_EQ(h.FieldByName("OpisDokumentu").AsString(), "1/S/3/2026");
    Nowa(*dm_, 2);
    Nowa(*dm_, 1, true);
    dm_->SetMiesiacSrodkow(4);
    Nowa(*dm_, 1);
    EXPECT_EQ(Naglowki(), "2026/3/S/[              1]/1,2026/3/S/[              2]/2,"
                          "2026/3/W/[              1]/1,2026/4/S/[              1]/1");

    // A number typed over one stored in the series is refused; the header
    // stays in insert as typed and nothing is written.
    dm_->SetMiesiacSrodkow(3);
    dm_->CzyWyposazenie = false;
    dm_->InwentaryzacjaAppend(2);
    EXPECT_EQ(TrimmedText(h, "NR_DOKUM"), "3");
    h.FieldByName("NR_DOKUM").SetAsString("2");
    EXPECT_EQ(Blad([&] { dm_->InwentaryzacjaZapisz(); }), "Powtórzenie numeru dokumentu");
    EXPECT_EQ(h.State(), TDataSetState::dsInsert);
    EXPECT_EQ(TrimmedText(h, "NR_DOKUM"), "2");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM INWENTARYZACJASRODKOW").AsInteger(), 4);
    // Cancelling the new one closes it.
    dm_->InwentaryzacjaAnuluj();
    EXPECT_FALSE(h.Active());
    EXPECT_FALSE(dm_->PozycjeInwent.Active());
}

TEST_F(Inwentaryzacja, ItemChecksAndTheirMessagesKeepTheItemAsTyped)
{
    const std::int64_t pierwsza = Nowa(*dm_, 1);
    Pozycja(*dm_, 7, 1);
    dm_->PozycjeInwentZapisz();
    const std::int64_t druga = Nowa(*dm_, 2, true);
    struct Przypadek {
        const char* nazwa;
        std::int64_t stocktaking, srodek, ilosc;
        const char* opis;
        const char* blad;
    } przypadki[] = {
        {"no quantity", druga, 8, 0, "", "Brak ilości"},
        {"an object without description", druga, 0, 1, "", "Brak opisu środka"},
        {"asset counted in another unit's stocktaking", druga, 7, 1, "", "Środek jest już wpisany do inwentaryzacji za "
                                                                         "bieżący miesiąc"},
        {"asset counted twice in one stocktaking", pierwsza, 7, 2, "", "Środek jest już wpisany do inwentaryzacji za "
                                                                       "bieżący miesiąc"},
        {"another asset", druga, 8, 1, "", ""},
        {"an object described", druga, 0, 2, "Krzesło obrotowe", ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        dm_->InwentaryzacjaOtwarcie(p.stocktaking);
        Pozycja(*dm_, p.srodek, p.ilosc, p.opis);
        EXPECT_EQ(Blad([&] { dm_->PozycjeInwentZapisz(); }), p.blad);
        if (*p.blad) {
            EXPECT_EQ(dm_->PozycjeInwent.State(), TDataSetState::dsInsert);
            EXPECT_EQ(FieldInt(dm_->PozycjeInwent, "SRODEKWEWIDENCJI"), p.srodek);
            EXPECT_EQ(FieldInt(dm_->PozycjeInwent, "ILOSC"), p.ilosc);
            dm_->PozycjeInwentAnuluj();
        }
    }
    EXPECT_EQ(Pozycje(), "1:7:1,1:8:1,2:0:2");
    // The same asset in another month, and an item saved again unchanged.
    dm_->SetMiesiacSrodkow(4);
    Nowa(*dm_, 2);
    Pozycja(*dm_, 7, 1);
    EXPECT_EQ(Blad([&] { dm_->PozycjeInwentZapisz(); }), "");
    dm_->InwentaryzacjaOtwarcie(pierwsza);
    dm_->PozycjeInwent.Edit();
    dm_->PozycjeInwent.FieldByName("ILOSC").SetAsInteger(3);
    EXPECT_EQ(Blad([&] { dm_->PozycjeInwentZapisz(); }), "");
    EXPECT_EQ(Pozycje(), "1:7:3,1:8:1,2:0:2,1:7:1");
}

TEST_F(Inwentaryzacja, ItemValuesAgainstTheRecord)
{
    Nowa(*dm_, 1);
    struct Przypadek {
        const char* nazwa;
        std::int64_t srodek, ewidencja, ilosc;
        double wartosc, amortyzacja;
        const char* wynik; // Brutto/unit/Nadwyzki/Niedobory/Wartosc_ewid
    } przypadki[] = {
        {"record 3, found 1", 1, 3, 1, 600.00, 300.00, "900.00/300.00/0.00/600.00/900.00"},
        {"object not on record", 0, 0, 1, 0, 0, "0.00/0.00/0.00/0.00/-"},
        {"object not on record with values", 0, 0, 1, 100.00, 20.50, "120.50/0.00/120.50/0.00/-"},
        {"record 2, found 5", 2, 2, 5, 300.00, 100.01, "400.01/200.01/600.02/0.00/400.01"},
        {"record 3, found 3", 3, 3, 3, 100.00, 0.00, "100.00/33.33/0.00/0.00/100.00"},
        {"record 3, found 2, a third", 4, 3, 2, 100.00, 0.00, "100.00/33.33/0.00/33.33/100.00"},
    };
    for (const Przypadek& p : przypadki) {
        Pozycja(*dm_, p.srodek, p.ilosc, p.srodek > 0 ? "" : "Szafa");
        TQelClientDataSet& ds = dm_->PozycjeInwent;
        ds.FieldByName("EWIDENCJA").SetAsInteger(p.ewidencja);
        ds.FieldByName("WARTOSC").SetAsFloat(p.wartosc);
        ds.FieldByName("AMORTYZACJA").SetAsFloat(p.amortyzacja);
        dm_->PozycjeInwentZapisz();
    }
    dm_->InwentaryzacjaOtwarcie(FieldInt(dm_->Inwentaryzacja, "KLUCZ"));
    TQelClientDataSet& ds = dm_->PozycjeInwent;
    ds.First();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        std::string wynik;
        for (const char* pole : {"Brutto", "WartoscJednostkowa", "Nadwyzki", "Niedobory", "Wartosc_ewid"})
            wynik += (wynik.empty() ? "" : "/") +
                     (ds.FieldByName(pole).IsNull() ? std::string("-") : FieldDecimal(ds, pole).ToString());
        EXPECT_EQ(wynik, p.wynik);
        ds.Next();
    }
    EXPECT_TRUE(ds.Eof());
}

TEST_F(Inwentaryzacja, ItemFilterAndDeletingAStocktakingWithItsItems)
{
    const std::int64_t klucz = Nowa(*dm_, 1);
    for (const auto& [srodek, ewidencja, ilosc] : {std::tuple{1, 1, 1}, std::tuple{2, 2, 1}, std::tuple{3, 0, 4}}) {
        Pozycja(*dm_, srodek, ilosc);
        dm_->PozycjeInwent.FieldByName("EWIDENCJA").SetAsInteger(ewidencja);
        dm_->PozycjeInwentZapisz();
    }
    const std::int64_t inna = Nowa(*dm_, 2);
    Pozycja(*dm_, 9, 1);
    dm_->PozycjeInwentZapisz();
    for (const auto& [tryb, pozycje] : {std::pair{0, "1,2,3"}, std::pair{1, "2,3"}, std::pair{2, "1"},
                                        std::pair{3, ""}}) {
        SCOPED_TRACE(tryb);
        dm_->RozniceInwentaryzacyjne(tryb);
        EXPECT_EQ(dm_->TrybRoznicInwent(), tryb);
        EXPECT_FALSE(dm_->Inwentaryzacja.Active());
        dm_->InwentaryzacjaOtwarcie(klucz);
        std::string lista;
        for (dm_->PozycjeInwent.First(); !dm_->PozycjeInwent.Eof(); dm_->PozycjeInwent.Next())
            lista += (lista.empty() ? "" : ",") + std::to_string(FieldInt(dm_->PozycjeInwent, "POZYCJA"));
        EXPECT_EQ(lista, pozycje);
    }
    dm_->RozniceInwentaryzacyjne(0);
    dm_->InwentaryzacjaOtwarcie(klucz);
    dm_->InwentaryzacjaUsun();
    EXPECT_EQ(Value("SELECT MIN(KLUCZ) || ',' || COUNT(*) FROM INWENTARYZACJASRODKOW").AsString(), std::to_string(inna) + ",1");
    EXPECT_EQ(Pozycje(), "1:9:1");
    // The stocktakings of a month by kind (and those of no kind).
    Exec("INSERT INTO INWENTARYZACJASRODKOW (KLUCZ, ZAKLAD, ROK, MIESIAC, NR_DOKUM) VALUES (900, 1, 2026, 3, '7')");
    dm_->InwentaryzacjaOtwarcie(2026, 3, false);
    EXPECT_EQ(dm_->Inwentaryzacja.RecordCount(), 2);
    dm_->InwentaryzacjaOtwarcie(2026, 3, true);
    EXPECT_EQ(dm_->Inwentaryzacja.RecordCount(), 1);
    EXPECT_EQ(FieldInt(dm_->Inwentaryzacja, "KLUCZ"), 900);
    EXPECT_EQ(dm_->Inwentaryzacja.FieldByName("OpisDokumentu").AsString(), "7/3/2026");
}

namespace {

struct Stanowisko {
    std::unique_ptr<Connection> connection;
    std::unique_ptr<TdmSystem> system;
    std::unique_ptr<TdmSrodki> dm;
};

// Runs the save of both workstations at once and returns their messages.
std::vector<std::string> Naraz(Stanowisko (&stanowiska)[2], const std::function<void(TdmSrodki&)>& zapis)
{
    std::vector<std::string> wyniki(2);
    std::latch start(2);
    std::vector<std::thread> watki;
    for (int i = 0; i < 2; ++i)
        watki.emplace_back([&, i] {
            start.arrive_and_wait();
            wyniki[i] = Blad([&] { zapis(*stanowiska[i].dm); });
        });
    for (auto& w : watki)
        w.join();
    return wyniki;
}

} // namespace

TEST_F(Inwentaryzacja, TwoWorkstationsNeverDrawOneNumberNorCountOneAssetTwice)
{
    Stanowisko stanowiska[2];
    for (Stanowisko& s : stanowiska) {
        s.connection = db_->OpenAnother();
        s.system = std::make_unique<TdmSystem>(*s.connection, [] { return static_cast<Transaction*>(nullptr); });
        s.dm = Modul(s.system.get());
    }
    for (int runda = 0; runda < 100; ++runda) {
        for (Stanowisko& s : stanowiska)
            s.dm->InwentaryzacjaAppend(1);
        const auto wyniki = Naraz(stanowiska, [](TdmSrodki& dm) { dm.InwentaryzacjaZapisz(); });
        ASSERT_EQ(wyniki[0] + wyniki[1], "") << "round " << runda;
        ASSERT_EQ(Value("SELECT COUNT(DISTINCT NR_DOKUM) FROM INWENTARYZACJASRODKOW").AsInteger(), 2 * (runda + 1))
            << "round " << runda;
    }
    EXPECT_EQ(Value("SELECT MAX(CAST(TRIM(NR_DOKUM) AS INTEGER)) FROM INWENTARYZACJASRODKOW").AsInteger(), 200);

    for (int runda = 0; runda < 30; ++runda) {
        Exec("DELETE FROM POZYCJEINWSRODKOW");
        for (int i = 0; i < 2; ++i) {
            Nowa(*stanowiska[i].dm, i + 1);
            Pozycja(*stanowiska[i].dm, 7, 1);
        }
        const auto wyniki = Naraz(stanowiska, [](TdmSrodki& dm) { dm.PozycjeInwentZapisz(); });
        EXPECT_EQ(wyniki[0] + wyniki[1], "Środek jest już wpisany do inwentaryzacji za bieżący miesiąc")
            << "round " << runda;
        EXPECT_EQ(Value("SELECT COUNT(*) FROM POZYCJEINWSRODKOW").AsInteger(), 1) << "round " << runda;
    }
    for (Stanowisko& s : stanowiska)
        s.dm.reset();
}
