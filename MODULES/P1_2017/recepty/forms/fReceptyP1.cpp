// The prescriptions form's e-prescription panel: each P1 action asks and
// checks before anything is written and runs through the form's headless
// P1 actions (AkcjeP1Recept.h); the exchange module then talks to P1
// outside any transaction of the form and writes what P1 answered in its
// own; the form's own writes follow in the action's transaction and its
// message comes after the commit. Also the document views, the PIN by SMS
// and the history of the patient's prescriptions.
#include "fRecepty.h"

#include "AkcjeP1Recept.h"
#include "QelPostepOkna.h"
#include "QelActions.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SMSMail.h"
#include "dDataBase.h"
#include "dE_recepta.h"
#include "dPacjenci.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "dlgWystawioneRecepty.h"
#include "oWysylkaZdarzen.h"
#include "tXML.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <system_error>

namespace qel {

void TfrmRecepty::WywolanieP1(const char* status, const std::function<void()>& praca)
{
    lblStatusP1->setText(QString::fromUtf8(status));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Koniec {
        QLabel* status;
        ~Koniec()
        {
            QApplication::restoreOverrideCursor();
            status->clear();
        }
    } koniec{lblStatusP1};
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    praca();
}

void TfrmRecepty::SprawdzLekarza() const
{
    const TQelProgram* program = TQelProgram::Current();
    FAkcjeP1->SprawdzLekarza(program ? program->UserKey() : 0);
}

void TfrmRecepty::WyslanieDoP1()
{
    FAkcjeP1->przerwaOczekiwania = PrzerwaOczekiwaniaP1();
    FAkcjeP1->Wyslij();
}

void TfrmRecepty::OdswiezPozycje()
{
    if (FAkcjeP1)
        FAkcjeP1->OdswiezPozycje();
}

void TfrmRecepty::KomunikatWysylki()
{
    OdswiezPozycje();
    UpdateFormState();
    InfoMessage(FAkcjeP1->KomunikatWysylki());
}

void TfrmRecepty::UsunWidokPrzegladarki()
{
    if (FPlik.empty())
        return;
    std::error_code blad;
    std::filesystem::remove(FPlik, blad);
    FPlik.clear();
}

void TfrmRecepty::ZapiszDoPliku(const std::string& tekst)
{
    const std::string plik = WybierzPlikXML ? WybierzPlikXML() : std::string();
    if (plik.empty())
        return;
    WriteFileBytes(plik, tekst);
}

void TfrmRecepty::ZbudujAkcjeP1()
{
    auto db = [this](const char* n) { return static_cast<TQelDBAction*>(Akcje.at(n)); };
    auto pytanie = [](const char* tekst) {
        if (!AskYesNo(tekst))
            throw SilentAbort();
    };

    db("actP1_wyslanieRecepty")->BeforeTransaction = [this, pytanie](TQelDBAction&) {
        SprawdzLekarza();
        pytanie("Czy wysłać receptę do systemu P1 ?");
        FAkcjeP1->SprawdzPozycje();
        WyslanieDoP1();
    };
    db("actP1_ponowneWyslanie")->BeforeTransaction = [this, pytanie](TQelDBAction&) {
        SprawdzLekarza();
        pytanie("Czy pobrać dane recepty z P1 ?");
        WyslanieDoP1();
    };
    for (const char* n : {"actP1_wyslanieRecepty", "actP1_ponowneWyslanie"}) {
        db(n)->InsideTransaction = [this](TQelDBAction&) { Odznacz(); };
        db(n)->AfterCommit = [this](TQelDBAction&) { KomunikatWysylki(); };
    }

    // A failed send is read back without the doctor test: the exchange
    // clears the record of the send only when P1 holds none.
    db("actP1_OdczytPoBledzie")->BeforeTransaction = [this, pytanie](TQelDBAction&) {
        pytanie("Czy odczytać dane recepty w systemie P1 ?");
        FAkcjeP1->OdczytPoBledzie();
    };
    db("actP1_OdczytPoBledzie")->InsideTransaction = [this](TQelDBAction&) { Odznacz(); };
    db("actP1_OdczytPoBledzie")->AfterCommit = [this](TQelDBAction&) {
        OdswiezPozycje();
        UpdateFormState();
        InfoMessage(FAkcjeP1->KomunikatOdczytu());
    };

    db("actP1_odczytStatusow")->BeforeTransaction = [this, pytanie](TQelDBAction&) {
        SprawdzLekarza();
        pytanie("Czy pobrać statusy recepty w systemie P1 ?");
        FAkcjeP1->OdczytStatusow();
    };
    db("actP1_odczytStatusow")->InsideTransaction = [this](TQelDBAction&) { Odznacz(); };
    db("actP1_odczytStatusow")->AfterCommit = [this](TQelDBAction&) {
        OdswiezPozycje();
        UpdateFormState();
        InfoMessage("Statusy pobrano");
    };

    // Cancelling: a prescription registered in P1 is cancelled there first;
    // then, unless P1 cancelled none of its items, it is marked "A".
    auto zarejestrowana = std::make_shared<bool>(false);
    db("actAnulowanieRecepty")->BeforeTransaction = [this, pytanie, zarejestrowana](TQelDBAction&) {
        pytanie("Czy anulować receptę ?");
        *zarejestrowana = Stan(stany_, "WYSLANADOP1");
        if (*zarejestrowana &&
            !AskYesNoLines({"Recepta jest zarejestrowana w systemie P1", "Anulowanie recepty wymaga także anulowania w P1",
                            "Czy kontynuować anulowanie ?"}))
            throw SilentAbort();
        if (*zarejestrowana)
            FAkcjeP1->AnulujWP1();
    };
    db("actAnulowanieRecepty")->InsideTransaction = [this, zarejestrowana](TQelDBAction&) {
        Odznacz();
        FAkcjeP1->OznaczAnulowana(*zarejestrowana);
    };
    db("actAnulowanieRecepty")->AfterCommit = [this, zarejestrowana](TQelDBAction&) {
        OdswiezPozycje();
        UpdateFormState();
        if (*zarejestrowana)
            InfoMessage(FAkcjeP1->KomunikatAnulowania());
    };
    db("actAnulowanieRecepty")->AfterRollback = [this](TQelDBAction&) {
        FAkcjeP1->PorzucAnulowanie();
        UpdateFormState();
    };

    // The item's signed document in the program's viewer with the stored
    // stylesheet; the document or P1's last response saved to a file.
    auto zwykla = [this](const char* n, std::function<void()> praca) {
        static_cast<TQelAction*>(Akcje.at(n))->OnExecute = [praca = std::move(praca)](TQelAction&) { praca(); };
    };
    zwykla("actP1_PokazProg", [this] {
        const std::string xml = TdmAkcjeP1Recept::Dokument(FdmRecepty->Recepty, "XML");
        PokazXMLZArkuszemStylu(xml, p1::TransformataP1(*dmDataBase()));
    });
    zwykla("actP1_Zapisz", [this] { ZapiszDoPliku(TdmAkcjeP1Recept::Dokument(FdmRecepty->Recepty, "XML")); });
    zwykla("actP1_RZapisz", [this] { ZapiszDoPliku(TdmAkcjeP1Recept::Dokument(FdmRecepty->NaglowekRecepty, "P1_RESPONSE")); });

    // The browser view: the document transformed here with the stored
    // stylesheet, written as an HTML file of the form's own name in the
    // program's working folder (nothing is named after the document's
    // stylesheet reference) and opened by the desktop; the file goes with
    // the next view and with the form.
    zwykla("actP1_PokazPrzegladarka", [this] {
        const std::string xml = TdmAkcjeP1Recept::Dokument(FdmRecepty->Recepty, "XML");
        const std::string html = PrzeksztalcXML(xml, p1::TransformataP1(*dmDataBase()));
        UsunWidokPrzegladarki();
        TQelProgram* program = TQelProgram::Current();
        if (!program)
            throw Error("Brak programu");
        FPlik = program->TempFileName() + ".html";
        WriteFileBytes(FPlik, html);
        OtworzStroneWPrzegladarce()(QUrl::fromLocalFile(QString::fromStdString(FPlik)).toString().toStdString());
    });

    zwykla("actP1_PinDoSMS", [this] { WyslijPinSMS(); });
    zwykla("actP1_Historia", [this] { HistoriaRecept(); });

    const std::pair<const char*, const char*> przyciski[] = {{"btnP1Wyslij", "actP1_wyslanieRecepty"},
                                                            {"btnP1PoBledzie", "actP1_OdczytPoBledzie"},
                                                            {"btnP1Powtorz", "actP1_ponowneWyslanie"},
                                                            {"btnP1Statusy", "actP1_odczytStatusow"},
                                                            {"btnP1Historia", "actP1_Historia"}};
    for (const auto& [przycisk, akcja] : przyciski) {
        auto* b = pnlERecepta->findChild<QPushButton*>(przycisk);
        TQelCustomAction* a = Akcje.at(akcja);
        a->LinkControl(b);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
    }
}

// The prescription's access PIN to the patient's SMS phone, through a notice
// module made for this send alone (its settings are the program's, the
// passwords still protected); the send list and its recipient stay stored
// with the module's result.
void TfrmRecepty::WyslijPinSMS()
{
    const std::string telefon = FdmPacjenci ? Trim(FdmPacjenci->TelefonSMS()) : std::string();
    if (telefon.empty())
        throw Error(kBrakTelefonuSMS);
    if (!AskYesNo("Czy wysłać PIN recepty SMS-em do pacjenta ?"))
        return;
    TQelProgram* program = TQelProgram::Current();
    std::unique_ptr<TdmSMSMail> modul = UtworzSMSMail(dmSystem());
    modul->Ustaw(UstawieniaPowiadomien::Czytaj(program ? &program->ProgramVariables() : nullptr));
    const WydrukDoWysylki w =
        FAkcjeP1->PinDoWysylki(telefon, FdmPacjenci->Pacjenci.FieldByName("ADRMAIL").AsString(),
                               FieldIntIfPresent(FdmPacjenci->Pacjenci, "KLUCZ"), program ? program->OrgUnitKey() : 0);
    const WynikWysylki wynik = WyslijWydruk(
        *modul, w,
        [](const std::function<bool()>& wyslij) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            struct Koniec {
                ~Koniec() { QApplication::restoreOverrideCursor(); }
            } koniec;
            return wyslij();
        },
        PostepWPaskuStanu(this));
    if (wynik.Wyslano)
        InfoMessage("PIN recepty wysłany");
    else
        ErrorMessage(wynik.Komunikat);
}

// The patient's prescriptions issued in P1, searched by the form's exchange
// module.
void TfrmRecepty::HistoriaRecept()
{
    if (!parametrHistorii_) {
        modulHistorii_ = std::make_unique<ModulNazwany<TdmE_recepta>>(FdmE_recepta.get());
        parametrHistorii_ = std::make_unique<TQelOpenDataObject>();
        parametrHistorii_->SetQelObject("dmE_recepta", modulHistorii_.get());
    }
    DialogOptions o;
    o.masterForm = this;
    o.paramObject = parametrHistorii_.get();
    ExecuteDialog(dlgWystawioneRecepty, o);
}

} // namespace qel
