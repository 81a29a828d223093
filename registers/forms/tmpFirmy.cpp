/*
 * Builds the firm's edit page and its commands, and ties them to a firms' module that is either
 * lent by the caller or created here. The constructor only wires up lambdas; Install chooses the
 * module, attaches its dataset and, in modal use, opens the record asked for, so no command may
 * run before it. Form states computed from the current record decide which commands are open.
 * Online services are reached through one shared set of service objects, and the key of a modal
 * pick is handed back through a static variable.
 */
#include "tmpFirmy.h"
#include "QelNiedostepne.h"

#include "QelContact.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelMessageLines.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dFirmy.h"
#include "dSystem.h"
#include "tXML.h"

#include <QFormLayout>
#include <QPushButton>

namespace qel {

namespace {
// Drops hyphens and spaces only, so a NIP typed as 123-456-32-18 counts as 10 characters. Other
// characters stay in and are not checked to be digits.
std::string BezKresek(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '-' && c != ' ')
            out += c;
    return out;
}
} // namespace

// One variable for all instances of the form, as the caller reads it after a modal run. Install
// sets it to 0, so a pick that ends without a result does not return the key of an earlier one.
std::int64_t& TfrmFirmyTemplate::KluczWyniku()
{
    static std::int64_t klucz = 0;
    return klucz;
}

// One set for the whole process, with empty members for services that are not there. Install reads
// it for the buttons' visibility and for the module it creates, so the services should be set
// before the form is installed; the commands look at it again when they run.
UslugiFirm& BiezaceUslugiFirm()
{
    static UslugiFirm uslugi;
    return uslugi;
}

// FdmFirmy is still null here. The lambdas capture the form and read the pointer when they run, so
// they follow whichever module Install has chosen.
TfrmFirmyTemplate::TfrmFirmyTemplate(QWidget* parent) : TfrmRejestrTemplate(parent)
{
    setObjectName("frmFirmyTemplate");
    setWindowTitle(QStringLiteral("Firma"));
    strona_ = NowaStrona(QStringLiteral("Opis i adres firmy"));
    Pole(strona_, "NAZWA", QStringLiteral("Nazwa"));
    Pole(strona_, "SKROT", QStringLiteral("Skrót"));
    Pole(strona_, "IDENT", QStringLiteral("Identyfikator"));
    Pole(strona_, "GRUPA", QStringLiteral("Grupa"));
    Pole(strona_, "NIP", QStringLiteral("NIP"));
    Pole(strona_, "REGON", QStringLiteral("REGON"));
    Pole(strona_, "REGON14", QStringLiteral("REGON (14)"));
    Pole(strona_, "ADRKODPOCZTOWY", QStringLiteral("Kod pocztowy"));
    Pole(strona_, "ADRPOCZTA", QStringLiteral("Poczta"));
    Pole(strona_, "ADRMIEJSCOWOSC", QStringLiteral("Miejscowość"));
    Pole(strona_, "ADRULICA", QStringLiteral("Ulica"));
    Pole(strona_, "ADRDOM", QStringLiteral("Dom"));
    Pole(strona_, "ADRLOKAL", QStringLiteral("Lokal"));
    Pole(strona_, "ADRGMINA", QStringLiteral("Gmina"));
    Pole(strona_, "ADRPOWIAT", QStringLiteral("Powiat"));
    Pole(strona_, "ADRWOJEWODZTWO", QStringLiteral("Województwo"));
    Pole(strona_, "ADRTELEFON", QStringLiteral("Telefon"));
    Pole(strona_, "KORMAIL", QStringLiteral("E-mail"));
    actCanEdit->SetActionStates("[FORM]\nCANEDIT\nISDATA\n[USER]\nEDIT");

    OperacjeRejestru op;
    op.nowyTekst = QStringLiteral("&Nowa");
    op.nowyPrzycisk = "btnNowa";
    // Key 0 starts a new firm instead of opening an existing one.
    op.nowy = [this] { FdmFirmy->SetKluczFirmy(0); };
    op.stronaNowego = QStringLiteral("Opis i adres firmy");
    op.poleNowego = "NAZWA";
    op.szukaj = [this] {
        FormOptions options;
        options.args = {Arg(0)};
        // Runs with the seek form's result. An empty or closed list leaves the present firm in
        // place, and the states are refreshed either way.
        options.onSetResult = [this](TqelForm& form) {
            auto* seek = qobject_cast<TskFirmy*>(&form);
            TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
            if (ds && ds->Active() && !ds->IsEmpty())
                FdmFirmy->FirmyOtworz(ds->FieldByName("KLUCZ").AsInteger());
            UpdateFormState();
        };
        OtworzWybor(skFirmy, options);
    };
    op.przedZapisem = [this] { FdmFirmy->FirmyPrzedZapisem(); };
    op.zapisz = [this] { FdmFirmy->FirmyZapisz(); };
    op.anuluj = [this] { FdmFirmy->FirmyAnuluj(); };
    op.pytanieUsuniecia = "Czy usunąć dane firmy z systemu ?";
    // A firm can be deleted only outside editing and while it has no identifier in the online
    // service.
    op.stanyUsuniecia = "[FORM]\n!EDIT\nISDATA\n!WPORTALU\n[USER]\nNEW";
    op.usun = [this] { FdmFirmy->FirmyUsun(); };
    op.wyczysc = [this] { FdmFirmy->FirmyWyczysc(); };
    // Only a firm made here ends the modal pick.
    op.kluczWyniku = &KluczWyniku();
    op.konczyModalny = [this] { return nowa_; };
    const PoleceniaRejestru p = UtworzPoleceniaRejestru(op);
    actNowa = p.nowy;
    actSzukaj = p.szukaj;
    actZapisz = p.zapisz;
    actAnuluj = p.anuluj;
    actUsun = p.usun;
    actWyczysc = p.wyczysc;

    actFirmaDoSerwera = new TQelDBAction(QStringLiteral("Zarejestruj firmę na serwerze"), ActionList());
    // JESTNIP and WPORTALU are set in ActionListQelTestForm: a ten-character NIP is needed, and a
    // firm already registered is not offered again.
    actFirmaDoSerwera->SetActionStates("[FORM]\n!EDIT\nISDATA\n!WPORTALU\nJESTNIP\n[USER]\nNEW");
    // The service answers before the write transaction opens: no lock is
    // held while the network is waited on.
    actFirmaDoSerwera->BeforeTransaction = [this](TQelDBAction&) {
        portal_ = 0;
        const std::shared_ptr<KlientTarvel> tele = BiezaceUslugiFirm().Tele;
        if (!tele)
            FunkcjaNiedostepna("rejestracja firmy na serwerze");
        if (!AskYesNo("Czy zarejestrować firmę na serwerze ?"))
            throw SilentAbort();
        TQelClientDataSet& ds = *GlownyZbior();
        const std::int64_t id = tele->FirmaTarvel(ds.FieldByName("KLUCZ").AsInteger(), ds.FieldByName("NIP").AsString());
        // An identifier of 0 means the service refused or failed; nothing has been changed in the
        // record yet, so its own error text is enough.
        if (id == 0)
            throw Error(tele->OstatniBlad());
        // From here on the firm exists on the server, and no rollback of the local database undoes
        // that. Each failure below therefore reports the identifier, so that it is not lost.
        portal_ = id;
        try {
            ds.Edit();
            ds.FieldByName("PORTAL").SetAsInteger(id);
            FdmFirmy->FirmyPrzedZapisem();
            // Remembered after PORTAL has been filled in and checked; AfterRollback calls the
            // matching PrzywrocRekord if the write fails.
            ZapamietajRekord();
        } catch (const SilentAbort&) {
            // A silent abort would end the command without a word, so it is turned into a visible
            // error here.
            throw Error(JoinMessageLines({"Firmę zarejestrowano na serwerze z identyfikatorem " + std::to_string(id),
                                          "Nie zapisano go w danych firmy"}));
        } catch (const std::exception& e) {
            throw Error(JoinMessageLines({"Firmę zarejestrowano na serwerze z identyfikatorem " + std::to_string(id),
                                          "Nie zapisano go w danych firmy : " + std::string(e.what())}));
        }
    };
    // Only the local save runs inside the transaction. The identifier comes from portal_, since
    // the local variable of the step before is gone.
    actFirmaDoSerwera->InsideTransaction = [this](TQelDBAction&) {
        try {
            FdmFirmy->FirmyZapisz();
        } catch (const SilentAbort&) {
            throw Error(JoinMessageLines({"Firmę zarejestrowano na serwerze z identyfikatorem " +
                                              std::to_string(portal_),
                                          "Nie zapisano go w danych firmy"}));
        } catch (const std::exception& e) {
            throw Error(JoinMessageLines({"Firmę zarejestrowano na serwerze z identyfikatorem " +
                                              std::to_string(portal_),
                                          "Nie zapisano go w danych firmy : " + std::string(e.what())}));
        }
    };
    // Refreshing the states turns WPORTALU on, which closes this command and opens the one showing
    // the partner's identifier.
    actFirmaDoSerwera->AfterCommit = [this](TQelDBAction&) {
        portal_ = 0;
        UpdateFormState();
        InfoMessage("Firmę zarejestrowano na serwerze");
    };
    actFirmaDoSerwera->AfterRollback = [this](TQelDBAction&) { PrzywrocRekord(); };

    actIdentMPFirmy = new TQelAction(QStringLiteral("Identyfikator partnera"), ActionList());
    actIdentMPFirmy->SetActionStates("[FORM]\n!EDIT\nISDATA\nWPORTALU\n[USER]\nNEW");
    actIdentMPFirmy->OnExecute = [this](TQelAction&) {
        const OnlineServiceIdentifiers* ids = BiezaceUslugiFirm().Identyfikatory;
        if (!ids)
            FunkcjaNiedostepna("identyfikator partnera");
        InfoMessage("Identyfikator : " + ids->IdentWithCheckDigit(GlownyZbior()->FieldByName("KLUCZ").AsInteger()));
    };
    // Closing the window on a firm created in this modal run still returns its key; a firm that
    // was merely opened returns nothing this way.
    actKoniec->BeforeExecute = [this](TQelAction&) {
        if (IsModalForm() && nowa_)
            ZapiszWynik(KluczWyniku());
    };

    Polecenie(actFirmaDoSerwera, "btnFirmaDoSerwera");
    Polecenie(actIdentMPFirmy, "btnIdentMPFirmy");
}

TfrmFirmyTemplate::~TfrmFirmyTemplate() { ZwolnijModul(); }

// Null before Install and after ZwolnijModul, so callers that may run then have to check it.
TQelClientDataSet* TfrmFirmyTemplate::GlownyZbior() const
{
    return FdmFirmy ? &FdmFirmy->Firmy : nullptr;
}

// Keys of 0 or less are ignored, so this path cannot start a new firm by accident.
void TfrmFirmyTemplate::OtworzRekord(std::int64_t klucz)
{
    if (klucz > 0)
        FdmFirmy->FirmyOtworz(klucz);
}

// The form lets go of the dataset and of the pointer before the own module is freed, as both would
// otherwise refer to a dead object. A lent module is only forgotten, because own_ does not hold
// it.
void TfrmFirmyTemplate::ZwolnijModul()
{
    PodlaczZbior(nullptr);
    FdmFirmy = nullptr;
    ZwolnijWlasnyModul(own_, system_);
}

// The order matters: the module is chosen and its dataset attached before the base class installs
// itself, and nowa_ is read only after the modal part has opened its record.
void TfrmFirmyTemplate::Install()
{
    if (TdmFirmy* lent = ModulZParametru<TdmFirmy>("dmFirmy")) {
        external_ = true;
        FdmFirmy = lent;
    } else {
        external_ = false;
        // The own module is created once and reused by later calls, so the context given here is
        // not renewed by them.
        if (!own_) {
            system_ = &LookUpSystem();
            FirmyProgramContext context = ProgramFirmyContext();
            context.Identifiers = BiezaceUslugiFirm().Identyfikatory;
            own_ = std::make_unique<TdmFirmy>(*system_, context);
            own_->PobranieDlaNipRegon = true;
        }
        FdmFirmy = own_.get();
    }
    PodlaczZbior(&FdmFirmy->Firmy);
    tarvel_ = FdmFirmy->BazaTarvel();
    TfrmRejestrTemplate::Install();
    UkryjPoleceniaWyboru({actSzukaj, actNowa, actWyczysc, actUsun});
    // A service the program has not got is not offered.
    if (QPushButton* b = Przycisk(actFirmaDoSerwera))
        b->setVisible(BiezaceUslugiFirm().Tele != nullptr);
    if (QPushButton* b = Przycisk(actIdentMPFirmy))
        b->setVisible(BiezaceUslugiFirm().Identyfikatory != nullptr);
    if (IsModalForm()) {
        TQelClientDataSet& ds = FdmFirmy->Firmy;
        // A record already being edited or inserted, as a lent module may have, is left as it is;
        // opening the key from the arguments would replace it.
        const bool editing = ds.Active() && (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert);
        if (!editing) {
            FdmFirmy->SetKluczFirmy(ArgsAsInteger(0));
            // A new firm gets its group from argument 1; for an existing key that argument is not
            // used.
            if (ArgsAsInteger(0) == 0) {
                grupa_ = ArgsAsChar(1);
                ds.FieldByName("GRUPA").SetAsString(grupa_);
            }
        }
    }
    // True also for a record that was already being inserted when the form was called.
    nowa_ = FdmFirmy->Firmy.Active() && FdmFirmy->Firmy.State() == TDataSetState::dsInsert;
    wynik_ = 0;
    KluczWyniku() = 0;
    UpdateFormState();
}

// Recomputes the states the commands' conditions refer to. Without an open record the text helper
// returns an empty string without touching a field, and the states tied to data are false; TARVEL
// needs only the dataset.
void TfrmFirmyTemplate::ActionListQelTestForm()
{
    TfrmRejestrTemplate::ActionListQelTestForm();
    TQelClientDataSet* ds = GlownyZbior();
    const bool data = ds && ds->Active() && HasData();
    auto text = [&](const char* name) { return data ? Trim(ds->FieldByName(name).AsString()) : std::string(); };
    SetFormState("JESTNIP", data && BezKresek(text("NIP")).size() == 10);
    SetFormState("JESTREGON", data && text("REGON").size() == 9);
    SetFormState("WPORTALU", data && ds->FieldByName("PORTAL").AsInteger() > 0);
    SetFormState("TARVEL", ds && tarvel_);
}

// Only the form's own dataset is closed. The seek form is released in both cases.
void TfrmFirmyTemplate::SaveFormMemory()
{
    TfrmRejestrTemplate::SaveFormMemory();
    if (!external_ && FdmFirmy && FdmFirmy->Firmy.Active())
        FdmFirmy->Firmy.Close();
    ReleaseForm(skFirmy);
}

// Both are needed: the window accepted and the box in it ticked.
bool TfrmFirmyTemplate::PokazIZapytaj(const std::string& xml)
{
    return PokazTekstXML(xml, true, "Uzupełnij dane firmy") && TekstXMLCheckBoxState();
}

// Looks the firm up by its NIP. A blank answer ends with a message, and a refusal in the window
// leaves the record untouched.
void TfrmFirmyTemplate::PobierzDaneRegon()
{
    const auto& regon = BiezaceUslugiFirm().Regon;
    if (!regon)
        FunkcjaNiedostepna("rejestr REGON");
    const std::string xml = regon()->DaneRegon(GlownyZbior()->FieldByName("NIP").AsString());
    if (Trim(xml).empty()) {
        InfoMessage("Brak danych");
        return;
    }
    // Read before anything is shown or changed: a bad answer fills nothing.
    const auto pola = PolaFirmyZDanychRegon(xml);
    if (PokazIZapytaj(xml))
        UzupelnijFirme(*GlownyZbior(), pola);
    UpdateFormState();
}

// The same course as PobierzDaneRegon, but keyed by the trimmed REGON and read by the parser for
// the full report, whose layout needs its own reading.
void TfrmFirmyTemplate::PobierzDanePelnyRegon()
{
    const auto& regon = BiezaceUslugiFirm().Regon;
    if (!regon)
        FunkcjaNiedostepna("rejestr REGON");
    const std::string xml = regon()->PelneDaneRegon(Trim(GlownyZbior()->FieldByName("REGON").AsString()));
    if (Trim(xml).empty()) {
        InfoMessage("Brak danych");
        return;
    }
    const auto pola = PolaFirmyZPelnegoRaportu(xml);
    if (PokazIZapytaj(xml))
        UzupelnijFirme(*GlownyZbior(), pola);
    UpdateFormState();
}

} // namespace qel
