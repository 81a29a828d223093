/*
 * Builds a working office session and times the steps of issuing a sick-leave certificate through
 * the page's own actions. The constructor sets up the database, logs in, directs the channel to
 * the fake, and opens a visit with its sick-leave page. A caller then runs Zaloguj, and for each
 * round Przygotuj followed by Wyslij; DrukujZwolnienie prints whatever certificate the page holds
 * at that moment. The steps share the page's current certificate, so their order matters. Results
 * are checked in the database or on disk, and a failed check throws, so that a step which quietly
 * did nothing never passes for a fast one.
 */
#pragma once
// The office's sick-leave page on the demonstration database for the e-ZLA
// benchmarks: logged in as the demo doctor with a stored software key,
// against the loopback fake of the ZUS channel, an insured person with five
// payers in ZUS. Each round makes a back-dated certificate (issue day - 5 to
// issue day + 2), so that every payer's sending holds two documents.
#include "BenchReporter.h"
#include "QelActions.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dOsoby.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "dZUS_2021.h"
#include "dZwolnienia.h"
#include "fDozodor.h"
#include "fZwolnienia.h"
#include "pZwolnienia.h"
#include "prgDozodor.h"
#include "support/FakeZusKanal.h"
#include "support/QelTempDatabase.h"
#include "support/SigningFixture.h"
#include "support/TlsFake.h"
#include "zla_podpis_support.h"

#include <QAction>
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace qel;
namespace fs = std::filesystem;

namespace {

const char* kUser = "gabinet01";
const char* kPassword = "Tajne!haslo";
const char* kCertPass = "Lekarz#2026";
// One tax number for each payer in the fake's answer. The loop that builds the answer runs to 5
// and indexes this array, so the two must change together, as must the ten documents expected per
// round.
const char* kNipy[] = {"5260250274", "6761000005", "9510000009", "7790000008", "1111111111"};

// Failures leave as exceptions, which UruchomStanowisko turns into a message and exit code 2. The
// text is built by the caller even when the check passes.
void Check(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// Commits its own transaction, so the page's later reads see the change. If the statement throws,
// the commit is not reached.
void Exec(const std::string& sql, const std::vector<Variant>& params = {})
{
    Transaction tr(dmDataBase()->Connection());
    ExecuteSql(tr, sql, params);
    tr.Commit();
}

// Every call opens a new read-only transaction, so the counts below show what an action has really
// committed and not what it still holds in its own transaction.
Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
{
    Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
    return QueryValue(tr, sql, params);
}

// Takes a copy, so sorting leaves the caller's order alone. The vector must not be empty. With an
// even count the upper of the two middle values is returned: 1, 2, 3, 4 gives index 2, which is 3.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

class Stanowisko {
public:
    Stanowisko()
    {
        // Installed before anything that could ask a question, since nobody is there to answer a
        // dialog. The previous handler is kept for the destructor to put back.
        interaction_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(interaction_);
        folder_ = test::PrivateTempDir() + "/ezla-demo";
        const std::string password = GenerateDemoPassword();
        // The set-up gets the password through the environment. The variable is removed as soon as
        // the set-up returns, so it does not stay for the rest of the process.
        setenv(kDemoPasswordVariable, password.c_str(), 1);
        std::ostringstream out, err;
        // The callback supplies each database file by copying a ready template, chosen by the
        // documents flag, instead of building the schema. copy_file throws if the target already
        // exists, so the folder must be fresh.
        const int code = RunDemoSetup(folder_, std::string(QEL_SOURCE_DIR) + "/programs/odnowca/sql", out, err,
                                      [](const std::string& file, const std::string&, bool documents) {
                                          fs::copy_file(test::SchemaTemplateFile(documents ? test::DbSchema::Documents
                                                                                           : test::DbSchema::Main),
                                                        file);
                                      });
        unsetenv(kDemoPasswordVariable);
        Check(code == 0, "demo set-up: " + err.str());
        // Has to come before FormCreate, which is given system.ini from this folder.
        UstawIni();
        window_ = std::make_unique<TprgDozodor>();
        // The window is to be shown without a login of its own, so that the explicit actLogin
        // below is the one whose result is checked.
        window_->LoginOnFirstShow = false;
        window_->FormCreate({folder_ + "/system.ini"});
        dataBase_ = std::make_unique<TdmDataBase>();
        system_ = std::make_unique<TdmSystem>(*dataBase_);
        SetDmSystem(system_.get());
        // The password is captured by value because the window keeps the callback beyond this
        // constructor. It is needed for both logins below.
        window_->AskLogin = [password](const std::vector<DatabaseProfile>&, std::string& login, std::string& typed,
                                       std::string&) {
            login = kDemoDoctorLogin;
            typed = password;
            return true;
        };
        window_->resize(1200, 800);
        window_->show();
        Check(window_->actLogin->Execute() && window_->FConnected, "login");
        // The fake is given the certificate of the authority that issued the doctor's signing
        // certificate, and the same authority must be used in ZapiszCertyfikatLekarza.
        fake_.ProwadzSesje(dir_.file("ca-lekarzy.pem", SignerCa().certPem()));
        UstawKanal();
        // The session again, so that the sick-leave module takes the channel's settings.
        Check(window_->actLogout->Execute(), "logout");
        Check(window_->actLogin->Execute(), "login again");
        // Fetched only after the second login, so that it belongs to the session that the rest of
        // the class works in.
        obj_ = window_->ObiektPrzychodni();
        Check(obj_ != nullptr, "office object");
        ZapiszCertyfikatLekarza();
        // The key is looked up rather than fixed, because the demonstration set-up assigns it.
        const std::int64_t helena = Value("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
        obj_->dmPacjenci().SetKluczPacjenta(helena);
        obj_->PacjentDozodoru(helena, 0, 0, 0, 0, false);
        window_->ActionList()->UpdateFormState(true, false);
        Check(window_->Akcja("actUtworzWizyte")->Execute(), "new visit");
        auto* visit = qobject_cast<TfrmDozodor*>(window_->FDozodor.data());
        Check(visit != nullptr, "visit form");
        // A new visit may still be in an editing state. It is then saved first, with the form
        // state recomputed so that the save action is available; a visit already in browse state
        // needs nothing.
        if (obj_->dmRuchPrzychodni().RuchPrzychodni.State() != TDataSetState::dsBrowse) {
            visit->UpdateFormState();
            Check(visit->Akcja("actZapisz")->Execute(), "visit saved");
        }
        window_->ActionList()->UpdateFormState(true, false);
        // The menu entry opens the page, and the pending events are processed before the window is
        // looked up by its class name.
        window_->PozycjaMenu("actZwolnienia")->trigger();
        QApplication::processEvents();
        forma_ = qobject_cast<TfrmZwolnienia*>(window_->Okno("TfrmZwolnienia").data());
        Check(forma_ != nullptr, "sick-leave page");
        // A success header followed by five payers, "Firma 1" to "Firma 5", each with its number
        // from kNipy. It must be in place before the first round asks for the insured person's
        // payers.
        std::string platnicy = "<Rezultat><KodBledu>0</KodBledu><OpisBledu>OK</OpisBledu></Rezultat>";
        for (int i = 0; i < 5; ++i)
            platnicy += std::string("<Platnik><PlatnikIstnieje>true</PlatnikIstnieje><Nazwa>Firma ") +
                        std::to_string(i + 1) + " Sp. z o.o.</Nazwa><NIP>" + kNipy[i] +
                        "</NIP><ProfilPUE>true</ProfilPUE></Platnik>";
        fake_.Odpowiadaj("pobierzPlatnikowUbezpieczonego", platnicy);
    }
    // The order is strict: log out while the modules still exist, destroy the window, clear the
    // global pointer before the module behind it goes, and free the database last because system_
    // was built on it.
    ~Stanowisko()
    {
        ZapomnijCert();
        if (window_ && window_->FConnected)
            window_->actLogout->Execute();
        window_.reset();
        SetDmSystem(nullptr);
        system_.reset();
        dataBase_.reset();
        SetUserInteraction(previous_);
    }

    // Both conditions lie inside the clock: the action must succeed, and the exchange must then
    // report itself logged in.
    double Zaloguj()
    {
        return Czas([&] { Check(forma_->Akcja("actPolaczZUS")->Execute() && forma_->Wymiana().Zus().Zalogowany(), "ZUS login"); });
    }

    // Milliseconds of the round's three steps: creating the documents, fetching their numbers and
    // signing.
    struct Runda {
        double utworz = 0, numery = 0, podpis = 0;
    };
    // Replacing the certificate is not timed. The steps depend on each other, each working on the
    // rows the one before it left, so every result is checked before the next begins. Ten is five
    // payers times two documents.
    Runda Przygotuj(int runda)
    {
        NoweZwolnienie(runda);
        Runda r;
        r.utworz = Krok([&] { forma_->Akcja("actUtworzDaneWysylki")->trigger(); });
        const std::vector<Variant> n = {Variant(forma_->Modul()->Zwolnienia.FieldByName("NUMER").AsInteger())};
        Check(Value("SELECT COUNT(*) FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? AND RODZAJ = 'ZLA'", n).AsInteger() ==
                  10,
              "ten documents created");
        r.numery = Krok([&] { forma_->Akcja("actPobranieNumerów")->trigger(); });
        Check(Value("SELECT COUNT(*) FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? AND NUMERDOK IS NOT NULL", n)
                      .AsInteger() == 10,
              "ten documents numbered");
        // A pair counts as signed only when both of its texts, PORYGINAL and PKOPIA, are stored;
        // one of the two is not enough.
        r.podpis = Krok([&] { forma_->Akcja("actPodpis")->trigger(); });
        Check(Value("SELECT COUNT(*) FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? AND PORYGINAL IS NOT NULL AND "
                    "PKOPIA IS NOT NULL",
                    n)
                      .AsInteger() == 10,
              "ten document pairs signed");
        return r;
    }

    // "Wyślij do ZUS" of the prepared round: every text accepted, its
    // receipt stored.
    double Wyslij()
    {
        // The number comes from the page's current certificate, so Przygotuj must have run first.
        const std::vector<Variant> n = {Variant(forma_->Modul()->Zwolnienia.FieldByName("NUMER").AsInteger())};
        // Cleared so that the list afterwards holds only the messages of this sending.
        interaction_->infos.clear();
        const double ms = Krok([&] { forma_->Akcja("actWyslij")->trigger(); });
        Check(Value("SELECT COUNT(*) FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? AND STATUS = 'P' AND UPPO IS NOT NULL "
                    "AND UPPK IS NOT NULL",
                    n)
                      .AsInteger() == 10,
              "ten document pairs accepted with their receipts");
        return ms;
    }

    // The page's "Drukuj", then the ZUS ZLA form of every document written
    // to the PDF file; the milliseconds of the writing. The form stays open
    // for the next round.
    double DrukujZwolnienie(const std::string& pdf)
    {
        // The print window is looked for once, among the application's top-level widgets, and
        // reused in later rounds, so opening it is not part of any measured time.
        if (!druk_) {
            forma_->UpdateFormState();
            forma_->Akcja("actDrukuj")->trigger();
            QApplication::processEvents();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* prn = qobject_cast<TprnZwolnienia*>(w))
                    druk_ = prn;
            Check(druk_ != nullptr, "the printout");
        }
        Check(druk_->SelectReport("ZWL"), "the ZLA form");
        // The old file goes first, so that the size check proves this run wrote it; file_size
        // throws when there is no file.
        std::filesystem::remove(pdf);
        const double ms = Czas([&] { druk_->ExportPdf(pdf); });
        Check(std::filesystem::file_size(pdf) > 0, "the PDF written");
        Check(druk_->FdmZwolnieniaDruk->Dokumenty.RecordCount() == 10, "ten forms");
        return ms;
    }

private:
    // The users' CA and the doctor's certificate it issued (the e-ZLA tests' PKI).
    static const qel::testing::Issued& SignerCa() { return zlapodpis::P().ca; }
    static const qel::testing::Issued& Lekarz() { return zlapodpis::P().lekarz; }
    // The installation's working folder and key of protected values.
    void UstawIni() { zlapodpis::UstawKatalogIKlucz(folder_); }
    // The stored variables are read, passed through the fake, which returns them with its address
    // and login, and written back. This changes the database only, not the session that is already
    // open.
    void UstawKanal()
    {
        const std::string zmienne = Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString();
        Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?",
             {Variant(fake_.ZmienneKanalu(zmienne, ca_.CaFile(), kUser, kPassword))});
    }
    // Needs a logged-in program, because both the key and the doctor's row come from it. The
    // password and the certificate go into the same row and are saved together; the bundle is
    // opened with the very password that is stored.
    void ZapiszCertyfikatLekarza()
    {
        TQelProgram* program = TQelProgram::Current();
        TdmOsoby dm(*dmSystem(), LoadSecretKey(program->IniFile()));
        dm.OsobyOtworz(program->UserKey());
        Check(!dm.Osoby.IsEmpty(), "the doctor's row");
        dm.ZapiszHCert(kCertPass);
        dm.Osoby.FieldByName("CERT").SetAsString(KonwersjaCertyfikatu(Lekarz().pkcs12(kCertPass), kCertPass));
        dm.OsobyZapisz();
    }
    // The round's certificate of the visit, back-dated with its justification;
    // the previous round's certificate and its data go first.
    void NoweZwolnienie(int runda)
    {
        const std::vector<Variant> wizyta = {Variant(obj_->Pacjent()), Variant(obj_->Pobyt())};
        // The dependent rows are found through ZWOLNIENIA, so they must be deleted before it. The
        // other way round the subquery would match nothing and they would stay behind.
        for (const char* tabela : {"DOKUMENTY_ZWOLNIENIA", "WYSYLKA_ZWOLNIENIA", "PLATNICY_ZWOLNIENIA"})
            Exec(std::string("DELETE FROM ") + tabela +
                     " WHERE NUMER IN (SELECT NUMER FROM ZWOLNIENIA WHERE PACJENT = ? AND POBYT = ?)",
                 wizyta);
        Exec("DELETE FROM ZWOLNIENIA WHERE PACJENT = ? AND POBYT = ?", wizyta);
        // With an issue day of 10 March the certificate runs from 5 to 12 March. The round number,
        // counted from 1, becomes LP, and the patient is given twice because the certificate is
        // for the patient personally.
        Exec("INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, DATA, UBEZPIECZONY, ODDNIA, "
             "DODNIA, SZPITAL, WSKAZANIA, CHOROBA, KREWNY, PLT_NAZWA, PLT_NIP, PLT_NIP_TYP, TRYB, PRZYPADEK, "
             "OBSLUGABLEDOW, UZASADNIENIE, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, '1', "
             "CURRENT_DATE - 5, CURRENT_DATE + 2, 0, '1', 'J06', '0', 'Zakłady Krakowskie', '', '0', 'B', 1, 'N', "
             "'Pacjent nieprzytomny', 1, CURRENT_TIMESTAMP)",
             {Variant(obj_->Pacjent()), Variant(obj_->Pobyt()), Variant(obj_->IntOf("Zaklad")),
              Variant(obj_->Wizyta()), Variant(runda + 1), Variant(obj_->Pacjent()),
              Variant(obj_->IntOf("OsobaPrzyjmujaca"))});
        // The rows were changed by SQL behind the page's back, so the filter is set and its
        // handler run to load them again. Exactly one record proves that the old certificate is
        // gone and the new one is shown.
        forma_->Kontrolka<TQelRadioGroup>("WarunkiZwolnien")->SetItemIndex(0);
        forma_->WarunkiZwolnienClick();
        forma_->UpdateFormState();
        Check(forma_->Modul()->Zwolnienia.RecordCount() == 1, "the round's certificate");
    }
    // The steady clock is used because a change of the system time cannot distort it.
    static double Czas(const std::function<void()>& f)
    {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // One action of the page, answered yes, ending without an error.
    double Krok(const std::function<void()>& f)
    {
        // Triggering a disabled QAction does nothing, so the states are recomputed first. This
        // stays outside the clock.
        forma_->UpdateFormState();
        // Errors left from an earlier step would otherwise be blamed on this one.
        interaction_->errors.clear();
        const double ms = Czas(f);
        // The message argument is evaluated even when the check passes, so the condition is
        // repeated to avoid calling front() on an empty list.
        Check(interaction_->errors.empty(), interaction_->errors.empty() ? "" : interaction_->errors.front());
        return ms;
    }

    // Members are destroyed in reverse order, which would free system_ and dataBase_ before
    // window_; the destructor therefore resets them by hand. ca_ must stand before fake_, which is
    // constructed from it. The raw pointers at the end are not owned here.
    std::string folder_;
    std::shared_ptr<ScriptedInteraction> interaction_;
    std::shared_ptr<UserInteraction> previous_;
    qel::testing::TempDir dir_;
    test::TestCa ca_;
    test::FakeZusKanal fake_{ca_, kUser, kPassword};
    std::unique_ptr<TprgDozodor> window_;
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<TdmSystem> system_;
    TobjPrzychodni* obj_ = nullptr;
    TfrmZwolnienia* forma_ = nullptr;
    TprnZwolnienia* druk_ = nullptr;
};

// The body of an e-ZLA benchmark's main: the application, the schema of the
// databases, the workstation, then the measurements; 2 with the message
// when something fails.
inline int UruchomStanowisko(int argc, char** argv, const char* nazwa, const std::function<void(Stanowisko&)>& pomiar)
{
    // Qt needs the application object before any widget. It is declared outside the try block, so
    // it outlives the workstation and its windows.
    QApplication app(argc, argv);
    test::SetDefaultSchema(test::DbSchema::Main);
    try {
        // Destroyed on leaving the block, also when a measurement throws, so the logout and
        // clean-up come before the message is printed.
        Stanowisko s;
        pomiar(s);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", nazwa, e.what());
        return 2;
    }
}

} // namespace
