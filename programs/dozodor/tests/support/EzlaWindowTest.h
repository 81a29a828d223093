#pragma once
// The e-ZLA page of the office on the demonstration database, logged in as
// the demo doctor, against the loopback fake of the ZUS channel (every
// request checked against the channel's published description; the fake
// verifies the signed statement and documents with xmlsec1), with the
// doctor's certificate issued by a test CA, the page opened from the menu
// for the demo patient's new visit, and the steps of the doctor on it: its
// buttons and pop-up menu items clicked by their captions.
#include "QelActions.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"
#include "dOsoby.h"
#include "dXMLSecure.h"
#include "dZUS_2021.h"
#include "dZwolnienia.h"
#include "dlgPodpisXML.h"
#include "fZwolnienia.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/FakeZusKanal.h"
#include "support/QtTestApp.h"
#include "support/SigningFixture.h"
#include "support/ZusSchemas.h"
#include "zla_podpis_support.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace qel::test {
namespace ezla {

namespace fs = std::filesystem;
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

inline constexpr const char* kUser = "gabinet01";
inline constexpr const char* kPassword = "Tajne!haslo";
inline constexpr const char* kCertPass = "Lekarz#2026";
inline const std::string kOk = "<Rezultat><KodBledu>0</KodBledu><OpisBledu>OK</OpisBledu></Rezultat>";

// The users' CA and the doctor's certificate it issued (the e-ZLA tests' PKI).
inline const qel::testing::Issued& SignerCa() { return zlapodpis::P().ca; }
inline const qel::testing::Issued& Lekarz() { return zlapodpis::P().lekarz; }

class PrzygotowanieEZLA : public test::DemoOfficeTest {
protected:
    // The installation's own working folder and key of protected values,
    // as an installation sets them in system.ini.
    void BeforeWindow() override { robocze_ = zlapodpis::UstawKatalogIKlucz(folder_); }
    void SetUp() override
    {
        DemoOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        // The installation's own key: the demo doctor's certificate,
        // protected with the demo's, is not hers here.
        Exec("UPDATE OSOBY SET CERT = NULL, HCERT = NULL");
        fake_.ProwadzSesje(dir_.file("ca-lekarzy.pem", SignerCa().certPem()));
        ASSERT_EQ(TQelProgram::Current()->TempDirectory(), robocze_ + "/");
        // The channel's settings point at the fake; the session is opened
        // again so that the sick-leave module takes them.
        std::string zmienne;
        {
            Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
            zmienne = QueryValue(tr, "SELECT ZMIENNE FROM SYSTEMU_DANE").AsString();
        }
        Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?",
             {Variant(fake_.ZmienneKanalu(zmienne, ca_.CaFile(), kUser, kPassword))});
        ASSERT_TRUE(window->actLogout->Execute());
        Answer({}, true);
        ASSERT_TRUE(window->actLogin->Execute());
        obj = window->ObiektPrzychodni();
        ASSERT_NE(obj, nullptr);
        std::int64_t helena = 0;
        {
            Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
            helena = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
        }
        obj->dmPacjenci().SetKluczPacjenta(helena);
        obj->PacjentDozodoru(helena, 0, 0, 0, 0, false);
        window->ActionList()->UpdateFormState(true, false);
        UtworzZapiszWizyte();
        window->PozycjaMenu("actZwolnienia")->trigger();
        QApplication::processEvents();
        forma_ = qobject_cast<TfrmZwolnienia*>(window->Okno("TfrmZwolnienia").data());
        ASSERT_NE(forma_, nullptr);
        forma_->UpdateFormState();
        interaction->errors.clear();
    }
    void TearDown() override
    {
        for (const auto& r : fake_.Odebrane_())
            EXPECT_EQ(test::ValidateZusEnvelope(r.body), std::vector<std::string>{}) << r.operacja;
        ZapomnijCert();
        Ustawienia().magazyn = {};
        DemoOfficeTest::TearDown();
    }
    void ZapiszCertyfikatLekarza()
    {
        TQelProgram* program = TQelProgram::Current();
        TdmOsoby dm(*dmSystem(), LoadSecretKey(program->IniFile()));
        dm.OsobyOtworz(program->UserKey());
        ASSERT_FALSE(dm.Osoby.IsEmpty());
        dm.ZapiszHCert(kCertPass);
        dm.Osoby.FieldByName("CERT").SetAsString(KonwersjaCertyfikatu(Lekarz().pkcs12(kCertPass), kCertPass));
        dm.OsobyZapisz();
    }
    std::vector<std::string> Wyslane(const std::string& operacja) const
    {
        std::vector<std::string> out;
        for (const auto& r : fake_.Odebrane_())
            if (r.operacja == operacja)
                out.push_back(r.body);
        return out;
    }
    // Working files of signatures left in the user's working folder.
    static std::vector<std::string> PlikiPodpisu()
    {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(TQelProgram::Current()->TempDirectory(), ec))
            if (e.path().filename().string().ends_with(".sig.xml"))
                out.push_back(e.path().string());
        return out;
    }
    // After every login attempt: no working file, no cached certificate,
    // the cursor and the status text back.
    void PoOperacji()
    {
        EXPECT_EQ(PlikiPodpisu(), std::vector<std::string>{});
        EXPECT_FALSE(JestPamietanyCert());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(forma_->Kontrolka<QLabel>("StatusBar")->text(), QString());
        EXPECT_FALSE(forma_->WCzasieOperacji());
    }

    // A certificate of the current visit, not yet given a NUMER.
    void Zwolnienie(const std::string& odDnia, const std::string& doDnia, const std::string& nip,
                    const std::string& tryb = "B")
    {
        Exec("INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, DATA, UBEZPIECZONY, ODDNIA, "
             "DODNIA, SZPITAL, WSKAZANIA, CHOROBA, KREWNY, PLT_NAZWA, PLT_NIP, PLT_NIP_TYP, TRYB, PRZYPADEK, "
             "OBSLUGABLEDOW, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, 1, ?, ?, CURRENT_DATE, '1', " + odDnia + ", " +
                 doDnia + ", 0, '1', 'J06', '0', 'Zakłady Krakowskie', ?, '0', ?, 1, 'N', 1, CURRENT_TIMESTAMP)",
             {Variant(obj->Pacjent()), Variant(obj->Pobyt()), Variant(obj->IntOf("Zaklad")), Variant(obj->Wizyta()),
              Variant(obj->Pacjent()), Variant(obj->IntOf("OsobaPrzyjmujaca")), Variant(nip), Variant(tryb)});
        forma_->Kontrolka<TQelRadioGroup>("WarunkiZwolnien")->SetItemIndex(0);
        forma_->WarunkiZwolnienClick();
        forma_->UpdateFormState();
        ASSERT_EQ(forma_->Modul()->Zwolnienia.RecordCount(), 1);
    }
    std::int64_t Numer() { return forma_->Modul()->Zwolnienia.FieldByName("NUMER").AsInteger(); }
    // Rows of a query, each row's columns joined by "|".
    std::vector<std::string> Wiersze(const std::string& sql, const std::vector<Variant>& params)
    {
        std::vector<std::string> out;
        Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
        Statement st(tr, sql);
        st.SetParams(params);
        ResultSet rs = st.Open();
        while (rs.Next()) {
            std::string w;
            for (std::size_t i = 0; i < rs.Columns().size(); ++i)
                w += (i ? "|" : "") + (rs.Value(static_cast<int>(i)).IsNull() ? std::string("<null>") : Trim(rs.Value(static_cast<int>(i)).AsString()));
            out.push_back(w);
        }
        return out;
    }

    // The certificate of the visit with two payers, two sendings each and
    // one document pair per sending (references 3 * (item - 1) + 0, 1, 2 for
    // the package, the original and the copy; identifiers "ID<item>O" and
    // "ID<item>K"); its NUMER.
    Variant DwaPlatnicyPoDwieWysylki()
    {
        Zwolnienie("CURRENT_DATE", "CURRENT_DATE + 4", "");
        std::int64_t numer = 0;
        {
            Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
            numer = QueryValue(tr, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger();
        }
        const Variant nr(numer);
        Exec("UPDATE ZWOLNIENIA SET NUMER = ? WHERE PACJENT = ? AND POBYT = ?",
             {nr, Variant(obj->Pacjent()), Variant(obj->Pobyt())});
        // Two payers with two sendings each, one document pair per sending.
        int lp = 0;
        for (int platnik = 1; platnik <= 2; ++platnik) {
            Exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, WYSYLKA, PRZYPADEK, STATUS, NAZWA, NIP, AKTUALNY, WRAZLIWY, "
                 "PUE, POWIADAMIANIE, UTWORZYL, UTWORZONO) VALUES (?, ?, 2, 1, 'D', 'Biuro', '5260250274', 'T', 'N', 'T', "
                 "'T', 1, CURRENT_TIMESTAMP)",
                 {nr, Variant(platnik)});
            for (int wysylka = 1; wysylka <= 2; ++wysylka) {
                Exec("INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, PRZYPADEK, STATUS, WYSTAWIONO, UTWORZYL, "
                     "UTWORZONO) VALUES (?, ?, ?, 1, 'D', CURRENT_DATE, 1, CURRENT_TIMESTAMP)",
                     {nr, Variant(platnik), Variant(wysylka)});
                ++lp;
                const int m = 3 * (lp - 1);
                Exec("INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS, RODZAJ, ODDNIA, DODNIA, SZPITAL, "
                     "NRREFPACZ, NRREFORYG, NRREFKOPIA, IDORYG, IDKOPIA, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, 'D', 'ZLA', "
                     "CURRENT_DATE, CURRENT_DATE + 4, 0, ?, ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                     {nr, Variant(platnik), Variant(wysylka), Variant(lp), Variant(std::to_string(m)),
                      Variant(std::to_string(m + 1)), Variant(std::to_string(m + 2)),
                      Variant("ID" + std::to_string(lp) + "O"), Variant("ID" + std::to_string(lp) + "K")});
            }
        }
        forma_->Modul()->OdswiezZwolnienia();
        forma_->Modul()->SynchronizujZUS();
        return nr;
    }
    // Each document's payer, sending and document status and error text.
    std::vector<std::string> Statusy(const Variant& nr)
    {
        return Wiersze("SELECT P.STATUS || W.STATUS || D.STATUS || ':' || COALESCE(D.OPISBLEDU, '') "
                       "FROM DOKUMENTY_ZWOLNIENIA D JOIN WYSYLKA_ZWOLNIENIA W ON W.NUMER = D.NUMER AND "
                       "W.PLATNIK = D.PLATNIK AND W.WYSYLKA = D.WYSYLKA JOIN PLATNICY_ZWOLNIENIA P ON "
                       "P.NUMER = D.NUMER AND P.LP = D.PLATNIK WHERE D.NUMER = ? ORDER BY D.LP",
                       {nr});
    }

    // A fresh certificate of the visit (the earlier one and its ZUS data
    // removed) with the two payers of ZUS, created and numbered through the
    // page; its NUMER.
    Variant Ponumerowane(const std::string& odDnia = "CURRENT_DATE", const std::string& doDnia = "CURRENT_DATE + 4")
    {
        const std::vector<Variant> wizyta = {Variant(obj->Pacjent()), Variant(obj->Pobyt())};
        for (const char* tabela : {"DOKUMENTY_ZWOLNIENIA", "WYSYLKA_ZWOLNIENIA", "PLATNICY_ZWOLNIENIA"})
            Exec(std::string("DELETE FROM ") + tabela +
                     " WHERE NUMER IN (SELECT NUMER FROM ZWOLNIENIA WHERE PACJENT = ? AND POBYT = ?)",
                 wizyta);
        Exec("DELETE FROM ZWOLNIENIA WHERE PACJENT = ? AND POBYT = ?", wizyta);
        Zwolnienie(odDnia, doDnia, "");
        Answer({}, true);
        Kliknij("Utwórz");
        forma_->UpdateFormState();
        ZMenu("Pobierz numery dokumentów z ZUS");
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
        interaction->infos.clear();
        interaction->questions.clear();
        forma_->UpdateFormState();
        return Variant(Numer());
    }
    // "ZLA" + series + number of each document, by item.
    std::vector<std::string> Numery(const Variant& nr)
    {
        return Wiersze("SELECT RODZAJ || SERIADOK || NUMERDOK FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP",
                       {nr});
    }
    // The page's result list as its one message shows it.
    static std::string Linie(const std::vector<std::string>& linie)
    {
        std::string out;
        for (std::size_t i = 0; i < linie.size(); ++i)
            out += (i ? "\n\r" : "") + linie[i];
        return out;
    }
    // Statements run by the database's owner, on its own attachment.
    void JakoWlasciciel(const std::vector<std::string>& sql)
    {
        ConnectionOptions o;
        o.database = folder_ + "/" + kDemoMainFile;
        o.charset = "UTF8";
        Connection wlasciciel(o);
        wlasciciel.Connect();
        for (const std::string& s : sql)
            wlasciciel.ExecuteImmediate(s);
    }
    // A button of the page by its caption, as the doctor clicks it.
    void Kliknij(const char* podpis)
    {
        ASSERT_TRUE(qeltest::DriverOkien(forma_).Click(QString::fromUtf8(podpis), "QAbstractButton"));
    }
    // A tab of the page by its caption.
    void NaZakladce(const char* podpis)
    {
        ASSERT_TRUE(qeltest::DriverOkien(forma_).Click(QString::fromUtf8(podpis)));
    }
    // An item of the page's pop-up menu, opened over the list it stands on.
    void ZMenu(const char* pozycja)
    {
        const bool wysylki = forma_->Kontrolka<QTabWidget>("pcZwolnienia")->currentWidget() == forma_->Kontrolka("tsWysylki");
        ASSERT_TRUE(qeltest::DriverOkien(forma_).ContextMenu(QString::fromUtf8(wysylki ? "Nazwa płatnika" : "Lekarz"),
                                                              QString::fromUtf8(pozycja)));
    }
    void Wyslij()
    {
        interaction->infos.clear();
        interaction->questions.clear();
        interaction->errors.clear();
        forma_->UpdateFormState();
        ASSERT_TRUE(forma_->Akcja("actWyslij")->isEnabled());
        Answer({}, true);
        Kliknij("Wyślij do ZUS");
    }

    std::string robocze_;
    qel::testing::TempDir dir_;
    test::TestCa ca_;
    test::FakeZusKanal fake_{ca_, kUser, kPassword};
    TfrmZwolnienia* forma_ = nullptr;
};

} // namespace ezla
} // namespace qel::test
