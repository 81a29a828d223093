// The referral form's e-referral operations on a database made by the
// updater's scripts, with a test double of the exchange: what each answer of
// P1 leaves in the order and its P1 history, and that a failure of the
// exchange leaves both as they were.
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "StanySkierowania.h"
#include "StanyZlecenia.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oSkierowanie.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <deque>

using namespace qel;

namespace {

constexpr std::int64_t kOrder = 500;

// Answers given in turn; each call records its name and arguments.
class WymianaTestowa : public WymianaSkierowania {
public:
    struct Odpowiedz {
        WynikP1 wynik;
        bool ok = true;
        std::string idZadania;   // for ZapisSkierowania
        bool koniec = false;
        bool wyjatek = false;
    };
    std::deque<Odpowiedz> odpowiedzi;
    std::vector<std::string> wywolania;

    std::string UtworzSkierowanie(const std::string& rodzaj) override
    {
        wywolania.push_back("utworz " + rodzaj);
        return "<ClinicalDocument>" + rodzaj + "</ClinicalDocument>";
    }
    NumerSkierowaniaP1 NumerSkierowania() override { return {"2.16.840.1.113883.3.4424.2.7.11.4.1", "0000500"}; }
    bool ZapisSkierowania(const std::string& dokument, std::string& idZadania, bool& koniec) override
    {
        wywolania.push_back("zapis " + dokument + " " + idZadania);
        const Odpowiedz o = Nastepna();
        idZadania = o.idZadania;
        koniec = o.koniec;
        return o.koniec;
    }
    bool OdczytDanychSkierowania() override
    {
        wywolania.push_back("odczyt danych");
        return Nastepna().ok;
    }
    bool OdczytDokumentuSkierowania(const std::string& root, const std::string& extension) override
    {
        wywolania.push_back("odczyt dokumentu " + root + "/" + extension);
        return Nastepna().ok;
    }
    bool AnulowanieSkierowania() override
    {
        wywolania.push_back("anulowanie");
        return Nastepna().ok;
    }
    bool ZgloszenieBrakow(const std::string&, const std::string&, const std::string&) override { return false; }
    bool RezygnacjaZRealizacji(const std::string&, const std::string&, const std::string&) override { return false; }
    bool ZakonczenieRealizacji(const std::string&, const std::string&, const std::string&) override { return false; }
    WynikP1 Wynik() const override { return wynik_; }

private:
    Odpowiedz Nastepna()
    {
        if (odpowiedzi.empty())
            throw Error("Brak odpowiedzi testowej");
        Odpowiedz o = odpowiedzi.front();
        odpowiedzi.pop_front();
        if (o.wyjatek)
            throw Error("Błąd połączenia z P1");
        wynik_ = o.wynik;
        return o;
    }
    WynikP1 wynik_;
};

WymianaTestowa::Odpowiedz Zaakceptowano()
{
    WymianaTestowa::Odpowiedz o;
    o.koniec = true;
    o.wynik.Klucz = "KLUCZ-1";
    o.wynik.Kod = "1234";
    o.wynik.Status = "WYSTAWIONE";
    return o;
}

WymianaTestowa::Odpowiedz BladP1()
{
    WymianaTestowa::Odpowiedz o;
    o.ok = false;
    o.wynik.Blad = true;
    o.wynik.Bledy = {"urn:csioz:p1:kodMajor:BladWeryfikacji : reguła 12", ""};
    return o;
}

WymianaTestowa::Odpowiedz Status(const std::string& status, std::vector<std::string> komentarze = {})
{
    WymianaTestowa::Odpowiedz o;
    o.wynik.Status = status;
    o.wynik.Komentarze = std::move(komentarze);
    return o;
}

class Skierowanie : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, RODZAJ, STAN, DATA, ZAKLAD, ZLC_OSOBA) VALUES "
             "(?, 1, 'S', 'J', 'D', '2026-12-18 09:00', 5, 7)",
             {Variant(kOrder)});
        dm_ = std::make_unique<TdmZlecenia>(*system_);
        dm_->SetKluczZlecenia(kOrder);
        obj_ = std::make_unique<TobjSkierowanie>(*dm_, p1_, "Piotr Nowak", [] { return kTeraz; });
    }
    void TearDown() override
    {
        obj_.reset();
        dm_.reset();
    }

    // The order's P1 columns as one text.
    std::string Zlecenie()
    {
        return Value("SELECT COALESCE(STAN, '-') || '|' || COALESCE(P1_STATUS, '-') || '|' || "
                     "COALESCE(P1_ID_ZADANIA, '-') || '|' || COALESCE(P1_KLUCZ, '-') || '|' || "
                     "COALESCE(P1_KOD_DOSTEPU, '-') || '|' || COALESCE(P1_RODZAJ, '-') || '|' || "
                     "COALESCE(SKR_ROOT, '-') || '|' || COALESCE(SKR_EXTENSION, '-') || '|' || "
                     "COALESCE(CAST(NA_KIEDY AS VARCHAR(24)), '-') || '|' || "
                     "COALESCE(CAST(WYK_DATA AS VARCHAR(24)), '-') || '|' || COALESCE(ANULOWANO, '-') "
                     "FROM ZLECENIA WHERE KLUCZ = ?",
                     {Variant(kOrder)})
            .AsString();
    }
    // The history rows, one text a row.
    std::vector<std::string> Historia()
    {
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        Statement st(t, "SELECT LP || '|' || OPERACJA || '|' || COALESCE(STATUS, '-') || '|' || "
                        "COALESCE(NAZWIMIE_WYSTAWCY, '-') || '|' || COALESCE(CAST(DATA AS VARCHAR(24)), '-') || '|' "
                        "|| COALESCE(DOKUMENT, '-') || '|' || COALESCE(WERYFIKACJA, '-') || '|' || "
                        "COALESCE(KOMENTARZE, '-') FROM SKIEROWANIA_P1 WHERE ZLECENIE = ? ORDER BY LP");
        st.SetParams({Variant(kOrder)});
        std::vector<std::string> rows;
        for (auto r = st.Open(); r.Next();)
            rows.push_back(r.Value(0).AsString());
        return rows;
    }
    FormStateFlags Stany()
    {
        FormStateFlags f;
        f.Set(StateSection::User, "EDIT", true);
        const DaneStanuZlecenia d = DaneStanuZlecenia::Z(&dm_->Zlecenia);
        UstawStanyZlecenia(&d, 5, 7, f);
        DaneStanuSkierowania s;
        s.WizytaDostepna = true;
        s.JestDokument = !obj_->Dokument.empty();
        s.ZZlecenia(&dm_->Zlecenia);
        UstawStanySkierowania(s, f);
        return f;
    }
    bool Dostepna(const char* lista) { return ActionStateLists::Parse(lista).Holds(Stany()); }
    template <class F> void WZapisie(F&& f) { system_->RunTransaction([&] { f(); }); }
    void Wyslij(const std::string& rodzaj)
    {
        const auto w = obj_->WyslijDoP1(rodzaj);
        WZapisie([&] { obj_->ZapiszWysylke(w); });
        wysylka_ = w;
    }

    static constexpr TDateTime kTeraz = 46374.4;   // 2026-12-18 09:36
    WymianaTestowa p1_;
    std::unique_ptr<TdmZlecenia> dm_;
    std::unique_ptr<TobjSkierowanie> obj_;
    TobjSkierowanie::Wysylka wysylka_;
};

constexpr const char* kNowe = "D|-|-|-|-|-|-|-|-|-|-";

TEST_F(Skierowanie, FixtureTimeIsTheMorningOfTheEighteenth)
{
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", kTeraz), "2026-12-18 09:36");
}

TEST_F(Skierowanie, AcceptedSendStoresTheAccessDataAndTheDocument)
{
    p1_.odpowiedzi = {Zaakceptowano()};
    Wyslij("SPC");
    EXPECT_EQ(p1_.wywolania, (std::vector<std::string>{"utworz SPC", "zapis <ClinicalDocument>SPC</ClinicalDocument> "}));
    EXPECT_EQ(Zlecenie(), "D|WYSTAWIONE|-|KLUCZ-1|1234|SPC|2.16.840.1.113883.3.4424.2.7.11.4.1|0000500|"
                          "2026-12-18 00:00:00.0000|-|-");
    EXPECT_EQ(Historia(), (std::vector<std::string>{"1|WYS|WYSTAWIONE|Piotr Nowak|2026-12-18 09:36:00.0000|"
                                                    "<ClinicalDocument>SPC</ClinicalDocument>|-|-"}));
    EXPECT_EQ(TobjSkierowanie::KomunikatWysylki(wysylka_),
              (std::vector<std::string>{"Skierowanie zostało wysłane i zaakceptowane w P1", "", ""}));
    EXPECT_EQ(obj_->Dokument, "<ClinicalDocument>SPC</ClinicalDocument>");
    EXPECT_FALSE(Dostepna(akcje_skierowania::kCanEdit));
    EXPECT_FALSE(Dostepna(akcje_skierowania::kWyslij));
    EXPECT_TRUE(Dostepna(akcje_skierowania::kOdczytStatusu));
    EXPECT_TRUE(Dostepna(akcje_skierowania::kDokument));
}

TEST_F(Skierowanie, AnExceptionOfTheExchangeLeavesOrderAndHistoryAsTheyWere)
{
    WymianaTestowa::Odpowiedz awaria;
    awaria.wyjatek = true;
    p1_.odpowiedzi = {awaria};
    EXPECT_THROW(obj_->WyslijDoP1("DGN"), Error);
    EXPECT_EQ(Zlecenie(), kNowe);
    EXPECT_TRUE(Historia().empty());
    EXPECT_TRUE(Dostepna(akcje_skierowania::kWyslij));
}

// P1 took the referral but the order could not be written: nothing of it
// stays, and what the user and the log learn holds the key and code that a
// status read or "Po błędzie" recovers it by.
TEST_F(Skierowanie, AWriteFailingAfterP1AcceptedLeavesNothingAndNamesTheKeyAndCode)
{
    p1_.odpowiedzi = {Zaakceptowano()};
    const auto w = obj_->WyslijDoP1("SPC");
    obj_->ZapiszZlecenie = [] { throw Error("Zlecenie zostało zmienione"); };
    EXPECT_THROW(WZapisie([&] { obj_->ZapiszWysylke(w); }), Error);
    dm_->ZleceniaAnuluj();
    EXPECT_EQ(Zlecenie(), kNowe);
    EXPECT_TRUE(Historia().empty());
    EXPECT_EQ(TobjSkierowanie::KomunikatNiezapisanejWysylki(w, "Zlecenie zostało zmienione"),
              (std::vector<std::string>{"Nie zapisano w zleceniu danych skierowania wysłanego do P1 : Zlecenie zostało "
                                        "zmienione",
                                        "Klucz dostępu : KLUCZ-1", "Kod dostępu : 1234"}));
}

TEST_F(Skierowanie, PendingTaskStoresOnlyTheTaskAndTheResendSendsTheSameKindWithIt)
{
    WymianaTestowa::Odpowiedz oczekuje;
    oczekuje.idZadania = "ZAD-77";
    p1_.odpowiedzi = {oczekuje};
    Wyslij("REH");
    EXPECT_EQ(Zlecenie(), "D|-|ZAD-77|-|-|REH|2.16.840.1.113883.3.4424.2.7.11.4.1|0000500|-|-|-");
    ASSERT_EQ(Historia().size(), 1u);
    EXPECT_EQ(Historia()[0], "1|WYS|-|Piotr Nowak|2026-12-18 09:36:00.0000|<ClinicalDocument>REH</ClinicalDocument>|-|-");
    EXPECT_EQ(TobjSkierowanie::KomunikatWysylki(wysylka_),
              (std::vector<std::string>{"Skierowanie zostało wysłane i oczekuje na akceptację w P1", "", ""}));
    EXPECT_FALSE(Dostepna(akcje_skierowania::kCanEdit));
    EXPECT_FALSE(Dostepna(akcje_skierowania::kWyslij));
    EXPECT_TRUE(Dostepna(akcje_skierowania::kPonowneWyslanie));

    p1_.odpowiedzi = {Zaakceptowano()};
    Wyslij("");
    EXPECT_EQ(p1_.wywolania.back(), "zapis <ClinicalDocument>REH</ClinicalDocument> ZAD-77");
    EXPECT_EQ(Zlecenie(), "D|WYSTAWIONE|-|KLUCZ-1|1234|REH|2.16.840.1.113883.3.4424.2.7.11.4.1|0000500|"
                          "2026-12-18 00:00:00.0000|-|-");
    EXPECT_EQ(Historia().size(), 2u);
    EXPECT_FALSE(Dostepna(akcje_skierowania::kPonowneWyslanie));
}

TEST_F(Skierowanie, ErrorResultStoresTheSendErrorAndOffersOnlyTheReadAfterIt)
{
    p1_.odpowiedzi = {BladP1()};
    Wyslij("SZP");
    EXPECT_EQ(Zlecenie(), "D|BŁĄD_WYSYŁKI|-|-|-|SZP|2.16.840.1.113883.3.4424.2.7.11.4.1|0000500|-|-|-");
    EXPECT_EQ(Historia(), (std::vector<std::string>{"1|WYS|BŁĄD_WYSYŁKI|Piotr Nowak|2026-12-18 09:36:00.0000|"
                                                    "<ClinicalDocument>SZP</ClinicalDocument>|"
                                                    "urn:csioz:p1:kodMajor:BladWeryfikacji : reguła 12\n|-"}));
    EXPECT_EQ(TobjSkierowanie::KomunikatWysylki(wysylka_),
              (std::vector<std::string>{"Wystąpiły błędy przy przetwarzaniu skierowania",
                                        "urn:csioz:p1:kodMajor:BladWeryfikacji : reguła 12", ""}));
    namespace a = akcje_skierowania;
    EXPECT_FALSE(Dostepna(a::kWyslij));
    EXPECT_FALSE(Dostepna(a::kPonowneWyslanie));
    EXPECT_FALSE(Dostepna(a::kOdczytStatusu));
    EXPECT_FALSE(Dostepna(a::kAnulowanie));
    EXPECT_TRUE(Dostepna(a::kPoBledzie));
}

class PoBledzie : public Skierowanie {
protected:
    void SetUp() override
    {
        Skierowanie::SetUp();
        p1_.odpowiedzi = {BladP1()};
        Wyslij("SPC");
    }
    TobjSkierowanie::PoBledzie Odczytaj(WymianaTestowa::Odpowiedz o)
    {
        p1_.odpowiedzi = {o};
        const auto p = obj_->OdczytPoBledzie();
        WZapisie([&] { obj_->ZapiszPoBledzie(p); });
        return p;
    }
};

TEST_F(PoBledzie, FoundStoresTheAccessDataAndAReadRow)
{
    WymianaTestowa::Odpowiedz o;
    o.wynik.Klucz = "KLUCZ-9";
    o.wynik.Kod = "9876";
    const auto p = Odczytaj(o);
    EXPECT_EQ(p.Rodzaj, TobjSkierowanie::WynikPoBledzie::Znaleziono);
    EXPECT_EQ(Zlecenie(), "D|WYSTAWIONE|-|KLUCZ-9|9876|SPC|2.16.840.1.113883.3.4424.2.7.11.4.1|0000500|"
                          "2026-12-18 00:00:00.0000|-|-");
    const auto h = Historia();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1], "2|PBL|WYSTAWIONE|Piotr Nowak|2026-12-18 09:36:00.0000|<ClinicalDocument>SPC</ClinicalDocument>|-|-");
    EXPECT_EQ(TobjSkierowanie::KomunikatPoBledzie(p),
              (std::vector<std::string>{"Pobrano dane identyfikacyjne skierowania w P1",
                                        "można teraz odczytać jego status"}));
    EXPECT_TRUE(Dostepna(akcje_skierowania::kOdczytStatusu));
}

TEST_F(PoBledzie, NotFoundClearsEveryP1ColumnAndRemovesTheSendRow)
{
    WymianaTestowa::Odpowiedz brak;
    brak.ok = false;
    const auto p = Odczytaj(brak);
    EXPECT_EQ(p.Rodzaj, TobjSkierowanie::WynikPoBledzie::Brak);
    EXPECT_EQ(Zlecenie(), kNowe);
    EXPECT_TRUE(Historia().empty());
    EXPECT_TRUE(obj_->Dokument.empty());
    EXPECT_EQ(TobjSkierowanie::KomunikatPoBledzie(p),
              (std::vector<std::string>{"Brak danych skierowania w P1 lub błąd", "Usunieto dane o jego wysłaniu"}));
    EXPECT_TRUE(Dostepna(akcje_skierowania::kWyslij));
    EXPECT_FALSE(Dostepna(akcje_skierowania::kPoBledzie));
}

TEST_F(PoBledzie, ErrorResultKeepsTheSendAndItsRow)
{
    const std::string przed = Zlecenie();
    const auto historia = Historia();
    const auto p = Odczytaj(BladP1());
    EXPECT_EQ(p.Rodzaj, TobjSkierowanie::WynikPoBledzie::Blad);
    EXPECT_EQ(Zlecenie(), przed);
    EXPECT_EQ(Historia(), historia);
    EXPECT_EQ(TobjSkierowanie::KomunikatPoBledzie(p),
              (std::vector<std::string>{"Brak danych skierowania w P1 lub błąd",
                                        "urn:csioz:p1:kodMajor:BladWeryfikacji : reguła 12", ""}));
    EXPECT_TRUE(Dostepna(akcje_skierowania::kPoBledzie));
}

class Wystawione : public Skierowanie {
protected:
    void SetUp() override
    {
        Skierowanie::SetUp();
        p1_.odpowiedzi = {Zaakceptowano()};
        Wyslij("SPC");
    }
    WynikP1 Odczyt(WymianaTestowa::Odpowiedz o)
    {
        p1_.odpowiedzi = {o};
        const WynikP1 w = obj_->OdczytStatusu();
        WZapisie([&] { obj_->ZapiszStatus(w); });
        return w;
    }
};

TEST_F(Wystawione, WithAProviderTwiceMovesTheStateOnceAndAddsASecondReadRowOnly)
{
    Exec("UPDATE ZLECENIA SET WYK_DATA = '2026-12-01' WHERE KLUCZ = ?", {Variant(kOrder)});
    dm_->SetKluczZlecenia(kOrder);
    const WynikP1 w = Odczyt(Status("U_REALIZATORA", {"18.12.2026 09:00 -> lek. 1234567", "", "Przyjęto"}));
    EXPECT_EQ(p1_.wywolania.back(), "odczyt dokumentu /");
    const std::string po = "O|U_REALIZATORA|-|KLUCZ-1|1234|SPC|2.16.840.1.113883.3.4424.2.7.11.4.1|0000500|"
                           "2026-12-18 00:00:00.0000|-|-";
    EXPECT_EQ(Zlecenie(), po);
    EXPECT_EQ(Historia().back(), "2|ODC|U_REALIZATORA|Piotr Nowak|2026-12-18 09:36:00.0000|-|-|"
                                 "18.12.2026 09:00 -> lek. 1234567\n\nPrzyjęto");
    EXPECT_EQ(TobjSkierowanie::KomunikatStatusu(w),
              (std::vector<std::string>{"Odczytano aktualne dane o skierowaniu w P1", "", ""}));
    EXPECT_FALSE(Dostepna(akcje_skierowania::kAnulowanie));

    Odczyt(Status("U_REALIZATORA"));
    EXPECT_EQ(Zlecenie(), po);
    const auto h = Historia();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[2], "3|ODC|U_REALIZATORA|Piotr Nowak|2026-12-18 09:36:00.0000|-|-|-");
}

TEST_F(Wystawione, StatusReadsMoveTheOrderStateAsP1Has)
{
    const struct {
        const char* status;
        const char* stanIData;
    } przypadki[] = {
        {"ZREALIZOWANE", "W|2026-12-18 09:36:00.0000"},
        {"ANULOWANE", "R|2026-12-18 09:36:00.0000"},
        {"WYSTAWIONE", "D|-"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.status);
        Odczyt(Status(p.status));
        EXPECT_EQ(Value("SELECT STAN || '|' || COALESCE(CAST(WYK_DATA AS VARCHAR(24)), '-') || '|' || P1_STATUS "
                        "FROM ZLECENIA WHERE KLUCZ = ?",
                        {Variant(kOrder)})
                      .AsString(),
                  std::string(p.stanIData) + "|" + p.status);
    }
}

TEST_F(Wystawione, StatusReadErrorWritesNothing)
{
    const std::string przed = Zlecenie();
    const WynikP1 w = Odczyt(BladP1());
    EXPECT_EQ(Zlecenie(), przed);
    EXPECT_EQ(Historia().size(), 1u);
    EXPECT_EQ(TobjSkierowanie::KomunikatStatusu(w),
              (std::vector<std::string>{"Wystąpiły błędy przy odczycie danych o statusie",
                                        "urn:csioz:p1:kodMajor:BladWeryfikacji : reguła 12", ""}));
}

TEST_F(Wystawione, CancellingMarksTheOrderCancelledOrOnErrorNothing)
{
    p1_.odpowiedzi = {BladP1()};
    WynikP1 w = obj_->AnulowanieWP1();
    WZapisie([&] { obj_->ZapiszAnulowanie(w); });
    EXPECT_EQ(Historia().size(), 1u);
    EXPECT_EQ(TobjSkierowanie::KomunikatAnulowania(w).front(), "Wystąpiły błędy przy anulowaniu skierowania");
    EXPECT_TRUE(Dostepna(akcje_skierowania::kAnulowanie));

    p1_.odpowiedzi = {WymianaTestowa::Odpowiedz{}};
    w = obj_->AnulowanieWP1();
    WZapisie([&] { obj_->ZapiszAnulowanie(w); });
    EXPECT_EQ(Zlecenie(), "R|ANULOWANE|-|KLUCZ-1|1234|SPC|2.16.840.1.113883.3.4424.2.7.11.4.1|0000500|"
                          "2026-12-18 00:00:00.0000|2026-12-18 09:36:00.0000|T");
    EXPECT_EQ(Historia().back(), "2|ANL|ANULOWANE|Piotr Nowak|2026-12-18 09:36:00.0000|-|-|-");
    EXPECT_EQ(TobjSkierowanie::KomunikatAnulowania(w),
              (std::vector<std::string>{"Skierowanie zostało anulowane w P1", "", ""}));
    EXPECT_FALSE(Dostepna(akcje_skierowania::kAnulowanie));
    EXPECT_FALSE(Dostepna(akcje_skierowania::kOdczytStatusu));
}

} // namespace
