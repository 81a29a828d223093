#include "prgDozodor.h"
#include "dMailData.h"
#include "dSMSMail.h"
#include "fSMSMail.h"
#include "gPowiadomieniaPacjenta.h"
#include "tmpPacjenci.h"
#include "OknaSzpitala.h"
#include "AgentPortalu.h"
#include "ERozliczenia.h"
#include "ZnanyLekarzZlecen.h"
#include "fZNL_DaneLekarza.h"
#include "IdentyfikatoryTele.h"
#include "PortaleProgramu.h"
#include "fTelemedycyna.h"
#include "UslugiFirm.h"
#include "dlgHasloUslugiOsoby.h"
#include "dlgWyborZleceniaPrzyjecia.h"
#include "dlgZleceniePrzyjecia.h"
#include "fDoLaboratorium.h"
#include "fZleceniePrzyjecia.h"
#include "OknaZlecenPrzyjecia.h"
#include "dlgERozliczenia.h"
#include "dlgAP_KOLCE.h"
#include "dlgWynikiLabDoKarty.h"
#include "fUprawnieniaDodatkowe.h"

#include "RealizacjaP1.h"
#include "WymianaSkierowania.h"
#include "fSkierowanie.h"
#include "fSkierowaniaZP1.h"
#include "pP1.h"
#include "fZleceniaDozodoru.h"
#include "dE_skierowania.h"
#include "P1_func.h"
#include "KartyPacjentaGabinetu.h"
#include "QelDialogs.h"
#include "QelFieldValues.h"
#include "dCennikiSprzedazy.h"
#include "QelLanguage.h"
#include "QelUserInteraction.h"
#include "QelEwidencjaPomocnicza.h"
#include "fDokumentyRozne.h"
#include "fZwolnienia.h"
#include "pZwolnienia.h"
#include "rmkXML.h"
#include "tXML.h"
#include "prnZestawieniaDozodoru.h"
#include "SlownikiFinansowe.h"

#include "fCyklLeczenia.h"
#include "fDozodor.h"
#include "fDozodorFrame.h"
#include "fHistoriaTemplate.h"
#include "fProceduraDozodoru.h"
#include "fProceduryDozodoru.h"
#include "fKartaPacjenta.h"
#include "fPoprzedniPobytMemo.h"
#include "prnKartaPacjenta.h"
#include "StronaNiedostepna.h"
#include "fKartaSzczepien.h"
#include "fOsoby.h"
#include "fSwiadczeniaDozodoru.h"
#include "fWydanieDokumentacji.h"
#include "wZArchiwumMed.h"
#include "dlgDicomServer.h"
#include "fZalacznikiRozne.h"
#include "fAgfa.h"
#include "dlgPHI_OpisProduktu.h"
#include "fProduktyFarmakologiczne.h"
#include "sPharmindex.h"
#include "gFakturyNFZ.h"
#include "sProduktyNFZ.h"
#include "fWyrobyMed.h"
#include "OknaSrodkow.h"
#include "dSAOAP_NFZ.h"

#include "WtyczkiFormularzy.h"
#include "QelControlLinks.h"
#include "QelConditionQuery.h"
#include "QelControlsProgram.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelForms.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelMemoPrompts.h"
#include "QelReportDatabase.h"
#include "QelReportForm.h"
#include "QelRights.h"
#include "QelSchemaVersion.h"
#include "RegisterForms.h"
#include "sPobytyDozodoru.h"
#include "sZleceniaDozodoru.h"
#include "sProcedury.h"
#include "sPobytyPacjenta.h"
#include "gCertOsoby.h"
#include "gCovid.h"
#include "gEDM.h"
#include "gPobranieSkierowaniaZP1.h"
#include "dDataBase.h"
#include "dFirmy.h"
#include "WydrukiProgramu.h"
#include "dlgKontakty.h"
#include "dNumeryKsiag.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "PodstawaPrzyjecia.h"
#include "dSystem.h"
#include "dlgAutoryzacjePacjenta.h"
#include "dlgWyborCertyfikatu.h"
#include "dlgZgodyPacNaSwiadMed.h"
#include "dlgZgodyPacjenta.h"
#include "prnZgodyPacjenta.h"
#include "prnRecepty.h"
#include "prnRejestracja.h"
#include "rPodstawaPrzyjecia.h"
#include "sFirmy.h"
#include "fNumeryRecept.h"
#include "dE_recepta.h"
#include "fRecepty.h"
#include "sProdukty.h"
#include "dlgOswiadczeniePacjenta.h"
#include "dlgZmianyDlaNFZ.h"
#include "fFarmakoterapiaDozodoru.h"
#include "fFarmakoterapiaOperacji.h"
#include "oFinanse.h"
#include "oTestyNFZiPodpisu.h"
#include "oVovarevared.h"
#include "QelSessions.h"
#include "QelText.h"
#include "TestyNFZ.h"
#include "dHistoria.h"
#include "dRecepty.h"
#include "QelPoleNazwane.h"
#include "SlownikiZwolnien.h"
#include "dZwolnienia.h"
#include "dSwiadczeniaPacjenta.h"
#include "dZlecenia.h"
#include "dZaklady.h"
#include "dRuchPrzychodni.h"
#include "WykazyOddzialoweSzpitala.h"
#include "dPacjenci.h"
#include "pOsoby.h"
#include "WyszukiwaniePacjentaWOknie.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QStatusBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QPointer>

#include <algorithm>

namespace qel {

namespace {
constexpr const char* kNajpierwZakonczEdycje = "Najpierw proszę zakończyć lub anulować edycję";

QDate DoQDate(TDateTime d) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(d)); }
TDateTime ZQDate(const QDate& d) { return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(d)); }

bool MaWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }
std::int64_t UstawienieZakladuI(TobjPrzychodni& obj, const std::string& nazwa)
{
    TdmZaklady* z = obj.dmZaklady();
    if (!z || !z->ZakladyMemo.Active())
        return 0;
    DataSetField* f = z->ZakladyMemo.FindField(nazwa);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

TprgDozodor::TprgDozodor(QWidget* parent) : TprgDozodor(WariantDozodoru{}, parent) {}

TprgDozodor::TprgDozodor(WariantDozodoru wariant, QWidget* parent)
    : TqelProg(wariant.programId, wariant.programName, parent),
      wariant_(std::move(wariant)),
      program_(std::make_unique<TQelProgram>(wariant_.programId, wariant_.programName, wariant_.wersja,
                                             kSchemaVersion)),
      session_(std::make_shared<ProgramSession>(*program_))
{
    SetSession(session_);
    ZmianaHaslaEwus = [](int osoba, int instalacja) { return qel::ZmianaHaslaEwus(osoba, instalacja); };
    InstalujSlownikiGenerowane(*program_);
    // The office's own forms, docked by name at every office choice (a
    // factory registered before the window, as a test's, is kept).
    // The visit form and the procedures page offer attachments while the
    // documents database is connected.
    if (!FormFactoryRegistered("TfrmDozodor"))
        RegisterFormFactory("TfrmDozodor", [] {
            auto* forma = new TfrmDozodor();
            if (TdmSystem* system = dmSystem())
                forma->PolaczonaBazaDokumentow = BazaDokumentowPodlaczona(*system);
            return forma;
        });
    if (!FormFactoryRegistered("TfrmPacjenci"))
        RegisterFormFactory("TfrmPacjenci", [] { return new TfrmPacjenci(); });
    // The doctor's window onto the online patient service, over an agent of
    // the installation's portal settings.
    ZarejestrujTelemedycyne([](TdmSystem& system) {
        TQelProgram* program = TQelProgram::Current();
        if (!program)
            throw Error("Brak programu");
        return NowyModulPortalu(*program, system,
                                dynamic_cast<const IdentyfikatoryTele*>(BiezaceUslugiFirm().Identyfikatory));
    });
    // The day's visits of the office, over the visit module a test may swap.
    if (!FormFactoryRegistered("TskPobytyDozodoru"))
        RegisterFormFactory("TskPobytyDozodoru", [] { return new TskPobytyDozodoru([] { return NowyModulWizyt()(); }); });
    // The day's planned visits of a unit ("Zlecenia z rejestracji" and the
    // admission order form).
    ZarejestrujZleceniaDozodoru();
    // The stay's entitlement periods, opened by the visit and services forms.
    ZarejestrujUprawnieniaDodatkowe();
    // The laboratory results composed for the information card.
    ZarejestrujWynikiLabDoKarty();
    // The waiting-list dialog, opened by the patient form.
    ZarejestrujAP_KOLCE();
    // The patient's payments, opened by the patient form.
    ZarejestrujERozliczenia();
    // The office's order list, and the referral forms it (and the
    // e-referral download) opens by name.
    ZarejestrujListeZlecenDozodoru();
    if (!FormFactoryRegistered("TfrmSkierowanie"))
        RegisterFormFactory("TfrmSkierowanie", [] { return new TfrmSkierowanie(); });
    if (!FormFactoryRegistered("TfrmSkierowaniaZP1"))
        RegisterFormFactory("TfrmSkierowaniaZP1", [] { return new TfrmSkierowaniaZP1(); });
    if (!FormFactoryRegistered("TprnP1"))
        RegisterFormFactory("TprnP1", [] { return new TprnP1(); });
    // The referral form's exchange: made with the form for the visit's
    // current order (a missing P1 certificate refuses the form). A test puts
    // its own after the window is made.
    UstawFabrykeWymianySkierowan(
        [okno = QPointer<TprgDozodor>(this)](TobjDaneWizyty& wizyta) -> std::unique_ptr<WymianaSkierowania> {
            if (!okno || !dmSystem())
                throw Error("Brak połączenia z bazą danych");
            auto modul = std::make_unique<TdmE_skierowania>(*dmSystem(), UstawieniaWymianyProgramu(*okno->program_));
            modul->dmZlecenia = &wizyta.dmZlecenia().Zlecenia;
            modul->dmPacjenci = PacjentP1{&wizyta.dmPacjenci().Pacjenci, &wizyta.dmPacjenci().PacjenciMemo};
            modul->DaneRozpoznania = WierszRozpoznania(wizyta);
            return std::make_unique<WymianaSkierowaniaP1>(std::move(modul));
        });
    if (!FormFactoryRegistered("TfrmProceduryDozodoru"))
        RegisterFormFactory("TfrmProceduryDozodoru", [] {
            auto* forma = new TfrmProceduryDozodoru();
            if (TdmSystem* system = dmSystem())
                forma->PolaczonaBazaDokumentow = BazaDokumentowPodlaczona(*system);
            return forma;
        });
    // The forms the patient form opens by name.
    RegisterFormFactory("TfrmKartaSzczepien", [] { return new TfrmKartaSzczepien(); });
    RegisterFormFactory("TfrmWydanieDokumentacji", [] { return new TfrmWydanieDokumentacji(); });
    ZarejestrujOknaHistoriiChoroby(*program_);
    // "Powiadomienia SMS i e-mail" of the menu.
    ZarejestrujSMSMail();
    // The patient form's history of telephone calls.
    ZarejestrujKontakty();
    // The prescription printouts, opened by the prescriptions form's "Drukuj"
    // and the pools form's "Druk pustych recept".
    ZarejestrujDrukowanieRecept();
    // The prescriptions form of "&Recepty" and its panel button: it owns an
    // e-prescription exchange module made with the program's P1 settings and
    // the session's lock of a prescription.
    if (!TfrmRecepty::FabrykaWymiany())
        TfrmRecepty::FabrykaWymiany() = [okno = QPointer<TprgDozodor>(this)]() -> std::unique_ptr<TdmE_recepta> {
            TdmSystem* system = dmSystem();
            if (!okno || !system || !dmDataBase())
                throw Error("Brak połączenia z bazą danych");
            UstawieniaE_recepty u;
            static_cast<p1::UstawieniaWymianyP1&>(u) = UstawieniaWymianyProgramu(*okno->program_);
            u.blokady = &dmDataBase()->Connection();
            u.uzytkownik = okno->program_->UserKey();
            u.idPolaczenia = okno->program_->ConnectionId();
            return std::make_unique<TdmE_recepta>(*system, std::move(u));
        };
    // "Z receptariusza": the warehouse's product look-up over the office's
    // drugs with the doctor's own formulary (the visit lends its persons
    // module); the chosen product goes into the prescription's item.
    TfrmRecepty::Receptariusz() = [okno = std::make_shared<FormRef<TskProdukty>>()](
                                      TfrmRecepty& forma, const std::function<void(TQelClientDataSet&)>& wynik) {
        FormOptions o;
        o.modal = true;
        o.masterForm = &forma;
        o.args = {std::string("L"), static_cast<int>(forma.FZaklad), forma.FNazwaZakladu};
        o.paramObject = forma.FobjDaneWizyty;
        o.onSetResult = [&wynik](TqelForm& f) {
            if (TQelClientDataSet* ds = static_cast<TskProdukty&>(f).DataSet(); ds && ds->Active() && !ds->IsEmpty())
                wynik(*ds);
        };
        ExecuteForm(*okno, o);
    };
    ZarejestrujRecepty();
    // The office's services form: the menu and the office frame open it by name.
    RegisterFormFactory("TfrmSwiadczeniaDozodoru", [] { return new TfrmSwiadczeniaDozodoru(); });
    // The visit's care cards.
    RegisterFormFactory("TfrmKartaPacjenta", [] {
        auto* karta = new TfrmKartaPacjenta();
        karta->Okna = &OknaZlecenPrzyjeciaProgramu();
        return karta;
    });
    RegisterFormFactory("TprnKartaPacjenta", [] { return new TprnKartaPacjenta(); });
    RegisterFormFactory("TfrmPoprzedniPobytMemo", [] { return new TfrmPoprzedniPobytMemo(); });
    RegisterFormFactory("TwrkZArchiwumMed", [] { return new TwrkZArchiwumMed(); });
    // The office frame a printed visit opens in: its own session object made
    // like the window's.
    RegisterFormFactory("TfrmDozodorFrame", [okno = QPointer<TprgDozodor>(this)]() -> TqelForm* {
        if (!okno || !okno->objPrzychodni_)
            throw Error("Brak połączenia z bazą danych");
        return new TfrmDozodorFrame(SrodowiskoJakWObiekcie(*okno->objPrzychodni_, okno->program_->UserName()));
    });

    // The patient's documents, opened by "Dokumenty".
    ZarejestrujDokumentyRozne();
    // The sick-leave certificates, opened by "Zwolnienia".
    ZarejestrujZwolnienia();
    ZarejestrujDrukZwolnien();
    // The XML viewer's "Tekst" shows the document in the program's browser window.
    UstawPokazTekstXML([](const std::string& tekst) { PokazTekstXML(tekst, true, ""); });
    // The DICOM dialog the procedures form opens by name; its study UIDs use
    // the installation's root kept in system.ini; the PACS viewer link logs
    // to the program log.
    ZarejestrujDicomServer();
    // The attachments form and its scan dialog, opened by name.
    ZarejestrujZalaczniki();
    // The procedure record and the previous-procedures dialog the procedures
    // form opens by name.
    ZarejestrujOknaProcedury();
    // The Pharmindex drug base: the menu's look-up.
    if (!FormFactoryRegistered("TskPharmindex"))
        ZarejestrujPharmindex();
    // A hospital stay's order form prints through the stay's printout and
    // its admission takes a waiting order from the choice dialog; the
    // office's own windows registered above keep their places.
    ZarejestrujOknaSzpitala();
    if (!DialogFactoryRegistered("TdlgWyborZleceniaPrzyjecia"))
        RegisterDialogFactory("TdlgWyborZleceniaPrzyjecia", [] { return new TdlgWyborZleceniaPrzyjecia(); });
    // The NFZ products and services look-ups the sales invoice form opens by
    // name from an invoice line.
    if (!FormFactoryRegistered("TskProduktyNFZ"))
        ZarejestrujWyszukiwanieNFZ();
    // The patient's NFZ medical-device orders ("Wyroby medyczne").
    if (!FormFactoryRegistered("TfrmWyrobyMed"))
        ZarejestrujWyrobyMed();
    // The asset look-up the account picker opens by class for an analytic
    // subject of type "R".
    ZarejestrujOknaSrodkow();
    TdlgDicomServer::KorzenUid() = [okno = QPointer<TprgDozodor>(this)]() -> std::string {
        if (!okno)
            FunkcjaNiedostepna("korzeń identyfikatorów DICOM tej instalacji");
        return KorzenUidInstalacji(okno->IniPath());
    };
    TfrmAgfa::UstawDziennik([](const std::string& line) {
        if (TQelProgram* program = TQelProgram::Current())
            program->LogAppend(line);
    });
    // The drug tab the procedure record docks for operations and procedures;
    // its warehouse is the stand-in until the warehouse is built.
    RegisterFormFactory("TfrmFarmakoterapiaOperacji", [] { return new TfrmFarmakoterapiaOperacji(); });
    RegisterFormFactory("TfrmFarmakoterapiaDozodoru", [] { return new TfrmFarmakoterapiaDozodoru(); });
    // A doctor's pools of paper-prescription numbers ("Numery recept lekarza").
    ZarejestrujNumeryRecept();
    // The drug-register look-ups and the compounded-drug dialog the
    // prescriptions and pharmacological-products forms open by name.
    if (!FormFactoryRegistered("TskBazaLekow"))
        RegisterFormFactory("TskBazaLekow", [] { return new TskBazaLekow(); });
    if (!FormFactoryRegistered("TskProduktyLecznicze"))
        RegisterFormFactory("TskProduktyLecznicze", [] { return new TskProduktyLecznicze(); });
    if (!FormFactoryRegistered("TskMZRefundacja"))
        RegisterFormFactory("TskMZRefundacja", [] { return new TskMZRefundacja(); });
    // The unit's drugs and formulary ("Produkty farmakologiczne (receptariusz)").
    if (!FormFactoryRegistered("TfrmProduktyFarmakologiczne"))
        RegisterFormFactory("TfrmProduktyFarmakologiczne", [] { return new TfrmProduktyFarmakologiczne(); });
    if (!DialogFactoryRegistered("TdlgReceptury"))
        RegisterDialogFactory("TdlgReceptury", [] { return new TdlgReceptury(); });
    // The medical documentation sent to P1.
    if (!DialogFactoryRegistered("TdlgEDM"))
        RegisterDialogFactory("TdlgEDM", [] { return new TdlgEDM(); });
    // P1's COVID-19 test-order service.
    if (!DialogFactoryRegistered("TdlgCovid"))
        RegisterDialogFactory("TdlgCovid", [] { return new TdlgCovid(); });
    // The P1 windows the desk opens too, with their context and exchange.
    ZarejestrujOknaP1Programu();
    // The admission order dialog the office's order list and the care card
    // open by name.
    if (!DialogFactoryRegistered("TdlgZleceniePrzyjecia"))
        RegisterDialogFactory("TdlgZleceniePrzyjecia", [] { return new TdlgZleceniePrzyjecia(); });
    if (!FormFactoryRegistered("TfrmZleceniePrzyjecia"))
        RegisterFormFactory("TfrmZleceniePrzyjecia", [] { return new TfrmZleceniePrzyjecia(); });
    if (!FormFactoryRegistered("TfrmDoLaboratorium"))
        RegisterFormFactory("TfrmDoLaboratorium", [] { return new TfrmDoLaboratorium(); });
    if (!FormFactoryRegistered("TfrmDoLaboratoriumDozodoru"))
        RegisterFormFactory("TfrmDoLaboratoriumDozodoru", [] { return new TfrmDoLaboratoriumDozodoru(); });
    // The procedure look-up the admission order dialog and the care card
    // open by name for a unit.
    if (!FormFactoryRegistered("TskProcedury"))
        RegisterFormFactory("TskProcedury", [] { return new TskProcedury(); });
    // The units look-up ("Apteczka" of the drugs given, the unit of the care
    // card and of the admission order) and the desk's printouts ("Drukuj
    // oświadczenie" of the patient form), opened by name.
    if (!FormFactoryRegistered("TskZaklady"))
        RegisterFormFactory("TskZaklady", [] { return new TskZaklady(); });
    if (!FormFactoryRegistered("TprnRejestracja"))
        RegisterFormFactory("TprnRejestracja", [] { return new TprnRejestracja(); });
    // "Znany Lekarz": the receiving doctor's data on the booking portal.
    booking::ZarejestrujDaneLekarzaZNL();
    // The admission data's "Nowy ubezpieczyciel" and "Dane ubezpieczyciela":
    // the patient form, modal, over a module of its own; a new insurer's key
    // goes back in the frame's module.
    FormularzPacjentaProgramu() = [](TdmPacjenci& modul, bool nowy) {
        std::int64_t zapisany = 0;
        const bool ok = PokazPacjentaModalnie(QApplication::activeWindow(), nowy ? 0 : modul.KluczPacjenta(), zapisany);
        if (ok && nowy && zapisany > 0)
            modul.SetKluczPacjenta(zapisany);
        return ok;
    };
    // The NFZ invoice generator the sales invoice form opens by name.
    ZarejestrujFakturyNFZ();
    // The visit form's treatment-cycle dialog.
    if (!DialogFactoryRegistered("TfrmCyklLeczenia"))
        RegisterDialogFactory("TfrmCyklLeczenia", [] { return new TfrmCyklLeczenia(); });
    // The patient's consents and access authorisations in P1, and the
    // printout of a consent document.
    const std::pair<const char*, DialogFactory> zgody[] = {
        {"TdlgZgodyPacNaDostepDoDanych", [] { return new p1::TdlgZgodyPacNaDostepDoDanych(); }},
        {"TdlgZgodyPacNaDostepDoDokumP1", [] { return new p1::TdlgZgodyPacNaDostepDoDokumP1(); }},
        {"TdlgZgodyPacNaSwiadMed", [] { return new p1::TdlgZgodyPacNaSwiadMed(); }},
        {"TdlgAutoryzacjePacjenta", [] { return new p1::TdlgAutoryzacjePacjenta(); }}};
    for (const auto& [nazwa, fabryka] : zgody)
        if (!DialogFactoryRegistered(nazwa))
            RegisterDialogFactory(nazwa, fabryka);
    if (!FormFactoryRegistered("TprnZgodyPacjenta"))
        RegisterFormFactory("TprnZgodyPacjenta", [] { return new p1::TprnZgodyPacjenta(); });
    // The built-in dictionaries the program's parameters start from.
    TQelProgram::RegisterDefaultParams("Pacjenci", PatientDictionariesText());
    TQelProgram::RegisterDefaultParams("Oswiadczenia", StatementDictionariesText());
    TQelProgram::RegisterDefaultParams("NumeryKsiag", BookKindsText());
    TQelProgram::RegisterDefaultParams("Pobyty", StayDictionariesText());
    TQelProgram::RegisterDefaultParams("PodstawaPrzyjecia", PodstawaPrzyjeciaDictionariesText());
    TQelProgram::RegisterDefaultParams("EwidencjaPomocnicza", AuxiliaryRecordDictionariesText());
    TQelProgram::RegisterDefaultParams("Zwolnienia", ZwolnieniaDictionariesText());
    TQelProgram::RegisterDefaultParams("NazwyPanstwISO", NazwyPanstwISOText());
    dozodor_ = menuBar()->addMenu(QStringLiteral("Dozodor"));
    dozodor_->setObjectName("menuDozodor");
    units_ = dozodor_->addMenu(QStringLiteral("Wybierz dozodor"));
    units_->setObjectName("menuWybierzDozodor");
    units_->setEnabled(false);
    // The office bar: the offices button, the admission date, the receiving
    // person and the red editing mark.
    QToolBar* bar = addToolBar(QStringLiteral("Dozodor"));
    bar->setObjectName("tbDozodor");
    // The offices' button stands on the login panel (UtworzPanele); a
    // widget of the bar moved elsewhere would stay hidden.
    btnDozodor_ = new QToolButton(this);
    btnDozodor_->setObjectName("btnDozodor");
    btnDozodor_->setText(QStringLiteral("Dozodor"));
    btnDozodor_->setPopupMode(QToolButton::InstantPopup);
    unitsPopup_ = new QMenu(btnDozodor_);
    btnDozodor_->setMenu(unitsPopup_);
    btnDozodor_->setEnabled(false);
    bar->addWidget(new QLabel(QStringLiteral(" W dniu "), bar));
    deDataPrzyjecia_ = new QDateEdit(bar);
    deDataPrzyjecia_->setObjectName("deDataPrzyjecia");
    deDataPrzyjecia_->setCalendarPopup(true);
    UseProgramDateFormat(*deDataPrzyjecia_);
    // A typed date counts when the typing ends (Enter, leaving the field),
    // a date of the calendar at once: each is then checked whole.
    deDataPrzyjecia_->setKeyboardTracking(false);
    deDataPrzyjecia_->setEnabled(false);
    bar->addWidget(deDataPrzyjecia_);
    connect(deDataPrzyjecia_, &QDateEdit::dateChanged, this, [this] {
        try {
            DataPrzyjeciaChange();
        } catch (const std::exception& e) {
            HandleException(e);
        }
    });
    btnOsoba_ = new QPushButton(QString::fromStdString(wariant_.przyciskOsoby), bar);
    btnOsoba_->setObjectName("btnOsobaPrzyjmujaca");
    bar->addWidget(btnOsoba_);
    lEdycja_ = new QLabel(QStringLiteral("EDYCJA"), this);
    lEdycja_->setObjectName("LEdycja");
    lEdycja_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    statusBar()->addPermanentWidget(lEdycja_);
    lEdycja_->setVisible(false);
    lEdycja_->installEventFilter(this);
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("pnStatus%1").arg(i + 1));
        panels_[i]->setFixedWidth(kSzerokosciPaskaStanu[i]);
        panels_[i]->installEventFilter(this);
        statusBar()->addWidget(panels_[i]);
    }
    patientLabel_ = new QLabel(this);
    patientLabel_->setObjectName("lbPacjent");
    statusBar()->addWidget(patientLabel_, 1);
    QMenu* printouts = menuBar()->addMenu(QStringLiteral("Wydruki"));
    printouts->setObjectName("menuWydruki");
    AddPeoplePrintoutAction(printouts, this);
    printing_ = menuBar()->addMenu(QStringLiteral("Drukowanie"));
    printing_->setObjectName("menuDrukowanie");
    registers_ = menuBar()->addMenu(QStringLiteral("Kartoteki"));
    registers_->setObjectName("menuKartoteki");
    auto guarded = [this](void (TprgDozodor::*open)()) {
        return [this, open] {
            try {
                (this->*open)();
            } catch (const std::exception& e) {
                HandleException(e);
            }
        };
    };
    UtworzAkcjeOkna();
    actZestawieniaDozodoru = Akcja("actZestawieniaDozodoru");
    printing_->setEnabled(false);
    dozodor_->setEnabled(false);
    registers_->addAction(QStringLiteral("Kartoteka osobowa"), this, guarded(&TprgDozodor::KartotekaOsobowa));
    registers_->addAction(QStringLiteral("Kartoteka firm"), this, guarded(&TprgDozodor::KartotekaFirm));
    registers_->addAction(QStringLiteral("Jednostki organizacyjne"), this,
                          guarded(&TprgDozodor::JednostkiOrganizacyjne));
    registers_->addAction(QStringLiteral("Wybór ceny"), this, guarded(&TprgDozodor::WyborCeny));
    registers_->addAction(QStringLiteral("Osoby zakładu"), this, guarded(&TprgDozodor::OsobyZakladu));
    registers_->setEnabled(false);
    dictionaries_ = menuBar()->addMenu(QStringLiteral("Słowniki"));
    dictionaries_->setObjectName("menuSlowniki");
    dictionaries_->addAction(QStringLiteral("Wybór procedury"), this, guarded(&TprgDozodor::WyborProcedury));
    dictionaries_->addAction(QStringLiteral("Wybór rozpoznania ICD-10"), this,
                             guarded(&TprgDozodor::WyborRozpoznania));
    dictionaries_->addAction(QStringLiteral("Wybór produktu z bazy leków"), this,
                             guarded(&TprgDozodor::WyborProduktuZBazyLekow));
    dictionaries_->addAction(QStringLiteral("Wybór produktu leczniczego"), this,
                             guarded(&TprgDozodor::WyborProduktuLeczniczego));
    dictionaries_->addAction(QStringLiteral("Wybór produktu z wykazu leków refundowanych"), this,
                             guarded(&TprgDozodor::WyborLekuRefundowanego));
    dictionaries_->setEnabled(false);
    AfterLogin = [this] {
        dozodor_->setEnabled(true);
        printing_->setEnabled(true);
        registers_->setEnabled(true);
        dictionaries_->setEnabled(true);
        KrokLogowania();
    };
    actLogout->BeforeExecute = [this](TQelAction&) {
        OdswiezStany();
        if (ActionList()->GetFormState("EDIT"))
            throw Error(kNajpierwZakonczEdycje);
    };
    actLogout->AfterExecute = [this](TQelAction&) {
        btnOsoba_->setText(QString::fromStdString(wariant_.przyciskOsoby));
        if (FConnected)
            return;   // the logout was refused
        units_->clear();
        unitsPopup_->clear();
        units_->setEnabled(false);
        btnDozodor_->setEnabled(false);
        dozodor_->setEnabled(false);
        printing_->setEnabled(false);
        patientLabel_->clear();
        registers_->setEnabled(false);
        dictionaries_->setEnabled(false);
        FJest_ZNL = false;
        FJestNFZ = false;
        Zaoferuj(actDokumenty, false);
        Zaoferuj(actZnanyLekarz, false);
        for (QLabel* panel : panels_)
            panel->clear();
        lEdycja_->setVisible(false);
    };
}

TprgDozodor::~TprgDozodor()
{
    if (FConnected) {
        try {
            CloseChildForms();
        } catch (...) {
        }
        ReleaseServices();
        session_->Logout();
        SetFormEnvironment(nullptr);
    }
}

void TprgDozodor::FormCreate(const std::vector<std::string>& arguments)
{
    TqelProg::FormCreate(arguments);
    program_->LoadIniFile(IniPath());
    // The login panel stays open after login: the office is chosen there.
    FCloseLogowanieAfterLogin = false;
    FJestNFZ = false;
    FSaBledyNFZ = false;
    FBrakPodpisu = true;
    FJest_ZNL = false;
    FBlokadaTestow = false;
    FObslugaKomunikatow = true;
    Zaoferuj(actSwiadczeniaNFZ, false);
    Zaoferuj(actRozliczenie, false);
    Zaoferuj(actDokumenty, false);
    Zaoferuj(actZnanyLekarz, false);
    Zaoferuj(actPacjentSzpitala, false);
    if (!RealizacjaP1) {
        // The e-referral exchange is made when the first completion is reported.
        RealizacjaP1 = std::make_unique<RealizacjaESkierowaniaP1>([this] {
            if (!dmSystem())
                throw Error("Brak połączenia z bazą danych");
            return std::make_unique<TdmE_skierowania>(*dmSystem(), UstawieniaWymianyProgramu(*program_));
        });
    }
}

void TprgDozodor::FormCloseQuery()
{
    if (ActionList()->GetFormState("EDIT"))
        throw Error(kNajpierwZakonczEdycje);
}

void TprgDozodor::closeEvent(QCloseEvent* event)
{
    if (FConnected) {
        OdswiezStany();
        try {
            FormCloseQuery();
        } catch (const std::exception& e) {
            event->ignore();
            HandleException(e);
            return;
        }
    }
    TqelProg::closeEvent(event);
}

bool TprgDozodor::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the red label brings the editing form forward.
    if (watched == lEdycja_ && lEdycja_ && lEdycja_->isVisible() &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick))
        UstawNaEdycje();
    // A click on "Błędy NFZ w danych wizyty" lists the codes with their texts.
    if (watched == panels_[1] && event->type() == QEvent::MouseButtonRelease && FSaBledyNFZ)
        PokazBledyNFZ();
    return TqelProg::eventFilter(watched, event);
}

void TprgDozodor::CloseChildForms()
{
    if (FConnected && objPrzychodni_) {
        OdswiezStany();
        if (ActionList()->GetFormState("EDIT"))
            throw Error(kNajpierwZakonczEdycje);
        ZakonczObslugeWizyty(true, false);
        // The visit form's own close test ends the service again: no second
        // round of questions.
        FBlokadaTestow = true;
    }
    TqelProg::CloseChildForms();
    FBlokadaTestow = false;
    // The logout goes on: the services let go before the connection closes.
    if (FInLogout)
        ReleaseServices();
}

void TprgDozodor::ConnectServices()
{
    // Dictionaries and rights of the controls, the memo prompts, the reports'
    // firm, program and user, the change history and the deletion trail.
    controlSources_ = std::make_unique<ProgramControlSources>(*program_);
    // The window's own database actions run in the session's transactions.
    if (FormEnvironment* env = CurrentFormEnvironment())
        ActionList()->SetTransactionRunner(env->Runner());
    if (TdmSystem* system = dmSystem()) {
        system->Trail = TrailIdentity{program_->ConnectionTime(), program_->ProgramId(), 0};
        promptProvider_ = system->NewProvider();
        SetMemoPromptStore(std::make_shared<ProviderMemoPromptStore>(
            *promptProvider_, program_->UserKey(),
            [system](const std::function<void()>& work) { system->RunTransaction(work); }));
    }
    ZainstalujWydrukiProgramu(*program_);
    TQelProgram* program = program_.get();
    SetRecordEvents(std::make_shared<HistoryRecordEvents>());
    // Signing asks through the program's dialogs, with system.ini's settings.
    ZainstalujOknaPodpisu();
    // The visit data guard asks its confirmation in the program's dialog.
    ZainstalujPytanieZmianDlaNFZ();
    // The SMS and mail notices of the printouts and prescriptions: the send
    // lists over the database, set from the program variables.
    SetSMSMailMaker([program](TdmSystem* system) -> std::unique_ptr<TdmSMSMail> {
        if (!system)
            return nullptr;
        TQelParamList& ini = program->IniFile();
        auto modul =
            UtworzModulSMSMail(*system, &program->ProgramVariables(), [&ini] { return LoadSecretKey(ini); },
                               program->ProgramFormats().ReadAsString("Display", "DateFormat", "dd-mm-yyyy"));
        modul->OknoDanychMaila = [](std::string& temat, std::string& tresc) { return DaneDoMaila(temat, tresc); };
        return modul;
    });
    // The patient form's sent and received notices.
    OknoPowiadomienPacjenta() = [program](std::int64_t pacjent, const std::string& nazwa) {
        PokazPowiadomieniaPacjenta(pacjent, nazwa,
                                   program->ProgramFormats().ReadAsString("Display", "DateFormat", "dd-mm-yyyy"));
    };
    // The online service's identifiers and the patients' initial passwords,
    // the online portal and the booking portal of the visits, their orders
    // and the e-payments dialog, from the installation's settings (a secret
    // key that cannot be read leaves the identifiers unset).
    {
        PortaleProgramu portale = UtworzPortaleProgramu(*program, ChooseFromList);
        identyfikatory_ = std::move(portale.Identyfikatory);
        portalZlecen_ = std::move(portale.Portal);
        znanyLekarzZlecen_ = std::move(portale.ZnanyLekarz);
        UtworzTeleSerwer() = std::move(portale.NowyTeleSerwer);
    }
    UtworzObiektPrzychodni();
    BiezaceUslugiFirm().Identyfikatory = identyfikatory_.get();
    UruchomAgentaPortalu();
    // The company register for the firm forms: one client per question,
    // set up from system.ini [REGON] when asked (a missing setting is told then).
    BiezaceUslugiFirm().Regon = FabrykaRegonZIni(program->IniFile());
    // The maker's online service for the firm form's registration, with the
    // installation's settings (section "Telemedycyna").
    BiezaceUslugiFirm().Tele = KlientTarvelSerwisu(UstawieniaTele::Czytaj(&program->ProgramVariables(0)));
    // Firm lists with a saved condition: read in a read-only transaction of their own.
    SetFirmyListaZWarunkiem([](TQelClientDataSet& dataSet, const std::string& listSql,
                               const std::vector<Variant>& params, const std::string& condition,
                               const std::string& paramLines) {
        TdmDataBase* session = dmDataBase();
        if (!session)
            throw Error("Brak połączenia z bazą danych");
        OpenListWithCondition(dataSet, session->Connection(), listSql, params, condition, paramLines);
    });
    // The hospital patient look-up and the history's wards page read the
    // ward stays of the hospital movement module.
    auto kontekstRuchu = [program]() {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        RuchSzpitalnyContext c;
        c.Params = &program->GetParams();
        c.Formats = &program->ProgramFormats();
        c.Variables = &program->ProgramVariables();
        c.OpenWithCondition = [](TQelClientDataSet& dataSet, const std::string& listSql,
                                 const std::vector<Variant>& params, const std::string& condition,
                                 const std::string& paramLines) {
            TdmDataBase* session = dmDataBase();
            if (!session)
                throw Error("Brak połączenia z bazą danych");
            OpenListWithCondition(dataSet, session->Connection(), listSql, params, condition, paramLines);
        };
        return std::make_pair(system, std::move(c));
    };
    zrodloWykazuOddzialow_ = NowyWykazRuchuOddzialowego();
    zrodloRuchuOddzialowego_ = NowyRuchOddzialowyPacjenta();
    NowyWykazRuchuOddzialowego() = [kontekstRuchu] {
        auto [system, c] = kontekstRuchu();
        return NowyWykazRuchuOddzialowegoSzpitala(*system, std::move(c));
    };
    NowyRuchOddzialowyPacjenta() = [kontekstRuchu] {
        auto [system, c] = kontekstRuchu();
        return NowyRuchOddzialowyPacjentaSzpitala(*system, std::move(c));
    };
}

void TprgDozodor::UruchomAgentaPortalu()
{
    TQelProgram* program = program_.get();
    const PrzelacznikiAgenta p = PrzelacznikiAgentaPortalu(program->IniFile(), program->WPortalu());
    TdmSystem* system = dmSystem();
    if (!p.Wlaczony() || !system)
        return;
    try {
        agentPortalu_ = NowyModulPortalu(*program, *system, identyfikatory_.get(), znanyLekarzZlecen_.get());
    } catch (const std::exception& e) {
        // A secret key that cannot be read: no agent on this workstation.
        program->LogAppend(FormatDateTime("dd-mm-yyyy HH:nn", Now()) + " --> " + e.what());
        program->LogWrite();
        return;
    }
    portal::TdmTeleSerwer* agent = agentPortalu_.get();
    harmonogramAgenta_ = std::make_unique<HarmonogramAgenta>(
        [agent, p] { agent->WykonajDzialaniaZSerwera(p.Dzialania, p.Rezerwacje); },
        [program] { return program->Connected(); });
    zegarAgenta_ = new QTimer(this);
    zegarAgenta_->setInterval(500);
    connect(zegarAgenta_, &QTimer::timeout, this, [this] {
        if (harmonogramAgenta_)
            harmonogramAgenta_->Tik();
    });
    zegarAgenta_->start();
}

void TprgDozodor::ReleaseServices()
{
    delete zegarAgenta_;
    zegarAgenta_ = nullptr;
    harmonogramAgenta_.reset();
    agentPortalu_.reset();
    ActionList()->SetTransactionRunner(nullptr);
    // The price choice shows the module's list: it goes before the module.
    delete skWyborCeny.data();
    cennikiParam_.SetQelObject("CennikiSprzedazy", nullptr);
    cennikiDlaFormy_.reset();
    cenniki_.reset();
    ZwolnijObiektPrzychodni();
    SetFirmyListaZWarunkiem(nullptr);
    if (zrodloWykazuOddzialow_) {
        NowyWykazRuchuOddzialowego() = std::move(zrodloWykazuOddzialow_);
        NowyRuchOddzialowyPacjenta() = std::move(zrodloRuchuOddzialowego_);
        zrodloWykazuOddzialow_ = nullptr;
        zrodloRuchuOddzialowego_ = nullptr;
    }
    BiezaceUslugiFirm() = UslugiFirm{};
    portalZlecen_.reset();
    UtworzTeleSerwer() = [] { return std::unique_ptr<TdmTeleSerwer>(std::make_unique<TdmTeleSerwerNiedostepny>()); };
    znanyLekarzZlecen_.reset();
    identyfikatory_.reset();
    UstawPytanieZmianDlaNFZ(nullptr);
    SetSMSMailMaker({});
    OknoPowiadomienPacjenta() = nullptr;
    SetRecordEvents(nullptr);
    UsunWydrukiProgramu();
    SetMemoPromptStore(nullptr);
    if (TdmSystem* system = dmSystem()) {
        system->FreeProvider(promptProvider_);
        system->Trail = TrailIdentity{};
    }
    promptProvider_ = nullptr;
    controlSources_.reset();
}

void TprgDozodor::UtworzObiektPrzychodni()
{
    TdmSystem* system = dmSystem();
    TdmDataBase* session = dmDataBase();
    if (!system || !session)
        return;
    nfzProvider_ = system->NewProvider();
    nfzQuery_ = std::make_unique<TQelClientDataSet>();
    nfzQuery_->Name = "TestyNFZDozodoru";
    nfzQuery_->SetProvider(nfzProvider_);
    testyNfz_ = std::make_unique<TestyNFZ>(*nfzQuery_);
    testyNfz_->ProgramVariables = &program_->ProgramVariables();
    uslugiPacjenta_ = std::make_unique<UslugiPacjentaNFZ>(*nfzQuery_);
    KontekstWizyty kontekst;
    kontekst.Variables = &program_->ProgramVariables();
    kontekst.Formats = &program_->ProgramFormats();
    kontekst.Params = &program_->GetParams();
    kontekst.Nfz = testyNfz_.get();
    kontekst.UslugiPacjenta = uslugiPacjenta_.get();
    kontekst.Identyfikatory = identyfikatory_.get();
    kontekst.TeleSerwer = portalZlecen_.get();
    kontekst.ZnanyLekarz = znanyLekarzZlecen_.get();
    kontekst.WPortalu = program_->WPortalu();
    kontekst.GrupaUzytkownika = program_->UserGroup();
    TQelProgram* programDlaLogu = program_.get();
    kontekst.Log = [programDlaLogu](const std::string& line) { programDlaLogu->LogAppend(line); };
    auto obj = std::make_unique<TobjPrzychodni>(*system, kontekst);
    // The office's external software: the framework's form modules.
    obj->Wtyczki = &ModulyFormularzy();
    wyszukiwanie_ = std::make_unique<WyszukiwaniePacjentaWOknie>(*this, skPacjenci, obj->dmPacjenci());
    obj->skPacjenci = wyszukiwanie_.get();
    // The care cards a visit is attached to; several are chosen from a list.
    karty_ = std::make_unique<KartyPacjentaGabinetu>(
        *system, [](const std::string& tytul, const std::vector<KartyPacjenta::Karta>& karty) {
            std::vector<std::string> pozycje;
            for (const auto& k : karty)
                pozycje.push_back(std::to_string(k.klucz) + "=" + k.opis);
            std::string wybrana;
            if (karty.empty() || !ChooseFromList(pozycje, std::to_string(karty.back().klucz), tytul, wybrana))
                return -1;
            for (std::size_t i = 0; i < karty.size(); ++i)
                if (std::to_string(karty[i].klucz) == wybrana)
                    return static_cast<int>(i);
            return -1;
        });
    obj->Karty = karty_.get();
    // A statement of insurance is taken down in its dialog.
    obj->dmPacjenci().DialogOswiadczenia = DialogOswiadczeniaPacjenta;
    // The insurance check reaches NFZ through the broker, with the settings
    // of the moment, the hourglass and the program log.
    if (!uprawnieniaEWUS_)
        uprawnieniaEWUS_ = SprawdzanieUprawnienEWUSProgramu(*program_, [](bool on) {
            if (on)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        });
    obj->dmPacjenci().UprawnieniaEWUS = uprawnieniaEWUS_.get();
    obj->UserKey = program_->UserKey();
    obj->ConnectionId = program_->ConnectionId();
    // The user's insurance-check login; one that cannot be read leaves the
    // office without the check (the log says why).
    try {
        program_->OdczytEwus(0);
    } catch (const std::exception& e) {
        program_->LogAppend(std::string("Odczyt danych eWUŚ : ") + e.what());
    }
    obj->JestLoginEWUS = !program_->eWUS().usr.empty() && !program_->eWUS().psw.empty();
    obj->UstawPolaczenie(&session->Connection());
    TQelProgram* program = program_.get();
    auto tak = [program](const char* klucz) {
        return UpperCase(Trim(program->IniFile().ReadAsString("PROGRAM", klucz, ""))) == "TAK";
    };
    obj->DlaOddzialu = tak("DOZODORDLAODDZIALU");
    obj->DlaZabiegowego = tak("DOZODORZABIEGOWY");
    // The procedure forms' PACS and DICOM files and the cancel question.
    UstawieniaProcedur& procedury = UstawieniaProcedurStanowiska();
    procedury.PlikPACS = Trim(program->IniFile().ReadAsString("PROGRAM", "PACS", ""));
    procedury.PlikDICOM = Trim(program->IniFile().ReadAsString("PROGRAM", "DICOM", ""));
    procedury.PotwierdzAnulowanie = program->UserPotwAnuluj();
    auto badanie = std::make_unique<TdmHistoria>(*system);
    badanie->Historia.QelDataSetCustomState().WriteAsBoolean("STAN", "BADANIE", true);
    obj->UstawBadanie(std::move(badanie));
    obj->SetState(wariant_.stan);
    obj->dmPobyty().TypWizyty = "R";
    obj->SetOsoba(program_->UserKey());
    obj->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(Today()));
    obj->dmZlecenia().PrawoZmianyKolejek = [program] {
        return HasUserRight(*program, "Dozodor", "ZmianaKolejekNFZ", 0, false, false, "T");
    };
    // The prescriptions and the services of the visit, found by name.
    ReceptyContext recepty;
    recepty.Formats = &program_->ProgramFormats();
    recepty.Variables = &program_->ProgramVariables();
    recepty.Trace = [program](const std::string& type, const std::string& info, const std::string& code) {
        ToTrace(*program, type, info, code);
    };
    recepty.Log = [program](const std::string& line) { program->LogAppend(line); };
    recepty_ = std::make_unique<TdmRecepty>(*system, recepty);
    recepty_->Wizyta = obj.get();
    // The visit's patient: a new header takes the identifier and payer from it.
    recepty_->Pacjenci = &obj->dmPacjenci().Pacjenci;
    receptyNazwa_ = std::make_unique<ModulNazwany<TdmRecepty>>(recepty_.get());
    obj->SetQelObject("dmRecepty", receptyNazwa_.get());
    swiadczenia_ = std::make_unique<TdmSwiadczeniaPacjenta>(*system);
    swiadczenia_->SetObjDaneWizyty(obj.get());
    swiadczeniaNazwa_ = std::make_unique<ModulNazwany<TdmSwiadczeniaPacjenta>>(swiadczenia_.get());
    obj->SetQelObject("dmSwiadczeniaPacjenta", swiadczeniaNazwa_.get());
    // The session's sick-leave module; the visit's XML record and the
    // history printout make short-lived modules of their own, which only read.
    ZwolnieniaKontekst zwolnieniaKontekst;
    try {
        zwolnieniaKontekst.Zus = zus::ReadUstawieniaZUS_2021(program->IniFile(), program->ProgramVariables());
    } catch (const std::exception& e) {
        program->LogAppend(std::string("Ustawienia ZUS : ") + e.what());
    }
    zwolnieniaKontekst.Formats = &program->ProgramFormats();
    zwolnieniaKontekst.Params = &program->ProgramParams();
    zwolnieniaKontekst.ZmienneProgramu = &program->ProgramVariables();
    zwolnieniaKontekst.FirmaJednostki = [program] { return static_cast<std::int64_t>(program->OrgUnitOwner()); };
    auto zwolnienia = std::make_unique<TdmZwolnienia>(*system, zwolnieniaKontekst);
    zwolnienia->objDaneWizyty = obj.get();
    zwolnienia->Pacjenci = &obj->dmPacjenci().Pacjenci;
    zwolnienia_ = std::move(zwolnienia);
    obj->UtworzModulZwolnien = [system, zwolnieniaKontekst]() -> std::unique_ptr<ModulZwolnien> {
        return std::make_unique<TdmZwolnienia>(*system, zwolnieniaKontekst);
    };
    zwolnieniaNazwa_ = std::make_unique<ModulNazwany<ModulZwolnien>>(zwolnienia_.get());
    obj->SetQelObject("dmZwolnienia", zwolnieniaNazwa_.get());
    chorobaNazwa_ = std::make_unique<PoleNazwane>(&obj->dmRuchPrzychodni().RuchPrzychodni, "CHOROBAZAS1");
    obj->SetQelObject("Choroba", chorobaNazwa_.get());
    objPrzychodni_ = std::move(obj);
}

void TprgDozodor::ZwolnijObiektPrzychodni()
{
    if (objPrzychodni_) {
        // A form the close tests kept open (an edit left pending) still reads
        // the session object: it goes first.
        QList<QPointer<TqelForm>> zostale;
        for (TqelForm* f : findChildren<TqelForm*>())
            if (f->ParamObject() == objPrzychodni_.get())
                zostale.append(f);
        for (const QPointer<TqelForm>& f : zostale)
            delete f.data();
        objPrzychodni_->SetQelObject("dmRecepty", nullptr);
        objPrzychodni_->SetQelObject("dmSwiadczeniaPacjenta", nullptr);
        objPrzychodni_->SetQelObject("dmZwolnienia", nullptr);
        objPrzychodni_->SetQelObject("Choroba", nullptr);
    }
    swiadczeniaNazwa_.reset();
    chorobaNazwa_.reset();
    zwolnieniaNazwa_.reset();
    zwolnienia_.reset();
    receptyNazwa_.reset();
    swiadczenia_.reset();
    recepty_.reset();
    objPrzychodni_.reset();
    karty_.reset();
    wyszukiwanie_.reset();
    uslugiPacjenta_.reset();
    testyNfz_.reset();
    nfzQuery_.reset();
    if (TdmSystem* system = dmSystem())
        system->FreeProvider(nfzProvider_);
    nfzProvider_ = nullptr;
}

void TprgDozodor::OsobyZakladu()
{
    FormOptions options;
    options.unitKey = program_->OrgUnitKey();
    options.unitName = program_->OrgUnitName();
    options.masterForm = this;
    ExecuteForm(frmOsoby, options);
}

void TprgDozodor::KartotekaOsobowa()
{
    FormOptions options;
    options.masterForm = this;
    ExecuteForm(frmKartotekaOsobowa, options);
}

Args TprgDozodor::ArgumentyWyszukiwaniaPacjenta() const
{
    // No preset texts, every patient, the office's unit for the declarations.
    return {Arg(std::string()), Arg(std::string()), Arg(false), Arg(std::string()), Arg(program_->OrgUnitKey())};
}

void TprgDozodor::KartotekaFirm()
{
    FormOptions options;
    options.masterForm = this;
    ExecuteForm(frmFirmy, options);
}

void TprgDozodor::JednostkiOrganizacyjne()
{
    FormOptions options;
    // The main entity's units, as the unit look-up of the menu showed them.
    options.args = {Arg(0), Arg(char(0)), Arg(0), Arg(true)};
    options.masterForm = this;
    ExecuteForm(frmZaklady, options);
}

void TprgDozodor::WyborCeny()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    if (!cenniki_) {
        cenniki_ = std::make_unique<TdmCennikiSprzedazy>(*system, program_->ProgramParams());
        cennikiDlaFormy_ = std::make_unique<CennikiSprzedazyDlaFormy>(*cenniki_);
        cennikiParam_.SetQelObject("CennikiSprzedazy", cennikiDlaFormy_.get());
    }
    cenniki_->CennikiOtworz(0);
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Today(), rok, miesiac, dzien);
    FormOptions options;
    options.args = {Arg(cenniki_->SlownikCennikow()), Arg(0), Arg(rok), Arg(0), Arg(std::string()),
                    Arg(static_cast<int>(Today())), Arg(0), Arg(std::string()), Arg(std::string()), Arg(false),
                    Arg(false)};
    options.paramObject = &cennikiParam_;
    options.masterForm = this;
    ExecuteForm(skWyborCeny, options);
}

void TprgDozodor::WyborProcedury()
{
    FormOptions options;
    // The working unit's procedures, every column but the price hidden
    // only where the visit forms ask for it.
    options.args = {Arg(program_->OrgUnitKey()), Arg(program_->OrgUnitName()), Arg(false), Arg(false), Arg(true),
                    Arg(false), Arg(char(0))};
    options.masterForm = this;
    ExecuteForm(skProcedury, options);
}

void TprgDozodor::WyborRozpoznania()
{
    FormOptions options;
    options.masterForm = this;
    ExecuteForm(trSeekICD10, options);
}

void TprgDozodor::WyborProduktuZBazyLekow()
{
    FormOptions options;
    // The installation's default drug database chooses the register.
    options.args = {Arg(program_->ProgramVariables().ReadAsInteger("Domyslne", "TypBazyLekow", 0))};
    options.masterForm = this;
    ExecuteForm(skBazaLekow, options);
}

void TprgDozodor::WyborProduktuLeczniczego()
{
    FormOptions options;
    options.masterForm = this;
    ExecuteForm(skProduktyLecznicze, options);
}

void TprgDozodor::WyborLekuRefundowanego()
{
    FormOptions options;
    options.masterForm = this;
    ExecuteForm(skMZRefundacja, options);
}

// --- the office ---------------------------------------------------------------

void TprgDozodor::KrokLogowania()
{
    ConnectServices();
    // The P1 documents of this session are written with the installation's
    // P1 values (published ones for keys it does not set).
    SetP1Wire(P1WireValues(program_->ProgramVariables()));
    TobjPrzychodni* obj = objPrzychodni_.get();
    if (!obj)
        return;
    obj->TypInstalacji = "A";
    TQelActionList* al = ActionList();
    for (const char* stan : {"SAPACJENCI", "DRUKOWANIE", "ZESTAWIENIA", "JESTDOZODOR", "JESTPACJENT", "JESTPOBYT",
                             "TELEMEDYCYNA", "PACJENTEDIT", "POBYTEDIT", "JESTLEKARZPIEL", "TYLKOZREJESTRACJI",
                             "LEKARZ", "EDYCJAINNA", "EDIT", "P1"})
        al->SetFormState(stan, false);
    TQelProgram& program = *program_;
    const bool seek = HasUserRight(program, "MEDYCYNA", "PACJENCI", 0, false, false, "SEEK;EDIT;NEW");
    const bool edit = HasUserRight(program, "MEDYCYNA", "PACJENCI", 0, false, false, "EDIT;NEW");
    const bool nowy = HasUserRight(program, "MEDYCYNA", "PACJENCI", 0, false, false, "NEW");
    al->SetUserState("PACJENCISEEK", seek);
    al->SetUserState("PACJENCIEDIT", edit);
    al->SetUserState("PACJENCINEW", nowy);
    obj->dmPacjenci().Pacjenci.QelDataSetCustomState().WriteAsBoolean("PRAWA", "IPACJENT", PrawoIHasla(program));

    auto wybor = [this](int key, const std::string& name) {
        try {
            WybierzDozodor(key, name);
        } catch (const std::exception& e) {
            HandleException(e);
        }
    };
    // The unit groups of the menu, one after another.
    std::vector<std::pair<std::string, std::string>> grupyMenu = wariant_.grupyMenu;
    if (grupyMenu.empty())
        grupyMenu.push_back(GrupaIZakladkaMenu(obj->DlaOddzialu, obj->DlaZabiegowego));
    for (std::size_t i = 0; i < grupyMenu.size(); ++i) {
        UtworzMenuZakladu(grupyMenu[i].first, grupyMenu[i].second, {}, unitsPopup_, i > 0, wybor);
        UtworzMenuZakladu(grupyMenu[i].first, grupyMenu[i].second, {}, units_, i > 0, wybor);
    }
    const bool saDozodory = !unitsPopup_->actions().isEmpty();
    for (const auto& [nazwa, wartosc] : StanyUzytkownikaPoZalogowaniu(program, seek || edit || nowy, saDozodory))
        al->SetUserState(nazwa, wartosc);
    btnDozodor_->setEnabled(saDozodory);
    units_->setEnabled(saDozodory);

    Zaoferuj(actDokumenty, program.DokumentyConnected());
    if (TdmSystem* system = dmSystem())
        Zaoferuj(actRozliczenie, TdmCennikiSprzedazy::SaCennikiTypu(*system, "D"));
    FJestNFZ = true;
    Zaoferuj(actSwiadczeniaNFZ, true);
    Zaoferuj(actPacjentSzpitala, true);
    FJest_ZNL = !Trim(program.ProgramVariables(0).ReadAsString("ZnanyLekarz", "ZN_Facility", "")).empty();
    Zaoferuj(actZnanyLekarz, FJest_ZNL);
    al->UpdateFormState(true, false);
    // One office: the user starts working in it at once.
    if (unitsPopup_->actions().size() == 1)
        unitsPopup_->actions()[0]->trigger();
}

void TprgDozodor::DozodorCloseTest()
{
    WstrzymanieUkladu wstrzymanie(DockPageControl());
    ZakonczObslugeWizyty(true, false);
    InicjujDzienPrzyjec();
}

void TprgDozodor::DozodorNotModalCancel() { ZakonczObslugeWizyty(false, true); }

void TprgDozodor::DozodorNotModalOK()
{
    WstrzymanieUkladu wstrzymanie(DockPageControl());
    if (FRecepty)
        ReleaseForm(FRecepty);
}

void TprgDozodor::WybierzDozodor(int key, const std::string& name)
{
    TobjPrzychodni* obj = objPrzychodni_.get();
    if (!FConnected || !obj)
        return;
    WstrzymanieUkladu wstrzymanie(DockPageControl());
    // 1. Questions of the end of service may keep the previous office.
    ZakonczObslugeWizyty(true, false);
    // 2. The look-ups are made again for the new office.
    if (skPobytyDozodoru)
        ReleaseForm(skPobytyDozodoru);
    if (skZleceniaDozodoru)
        ReleaseForm(skZleceniaDozodoru);
    QCoreApplication::processEvents();

    // 3.
    obj->SetZaklad(key);
    obj->FieldByName("Dozodor").SetAsInteger(key);
    program_->SetOrgUnitKey(key);
    // The session object's office: its key is what the visit look-ups read.
    obj->FieldByName("dozodor").SetAsInteger(key);
    obj->FieldByName("NazwaDozodoru").SetAsString(name);
    if (TdmSystem* system = dmSystem())
        system->Trail.OrgUnitKey = key;
    setWindowTitle(QString::fromStdString("S.TARVEL " + program_->BaseName() + ", " + name + " - " +
                                          program_->UserName()));
    TQelActionList* al = ActionList();
    al->SetFormState("P1", true);
    TdmSystem* system = dmSystem();
    const std::string typ = system ? TypOddzialuZakladu(*system, key) : std::string();

    // 4. The visit form: re-pointed when docked, else opened with the hooks.
    FormOptions wizyta;
    wizyta.unitKey = key;
    wizyta.unitName = name;
    wizyta.masterForm = this;
    wizyta.releaseAfterClose = true;
    wizyta.paramObject = obj;
    wizyta.onCloseTest = [this](TqelForm&) { DozodorCloseTest(); };
    wizyta.onNotModalCancel = [this](TqelForm&) { DozodorNotModalCancel(); };
    wizyta.onNotModalOK = [this](TqelForm&) { DozodorNotModalOK(); };
    ExecuteFormByName("TfrmDozodor", FDozodor, wizyta, "Wizyta");
    if (auto* visitForm = qobject_cast<TfrmDozodor*>(FDozodor.data())) {
        visitForm->PotwierdzenieAnulowania = program_->UserPotwAnuluj();
        visitForm->FRehabilitacja = typ == "R";
        visitForm->FZakladkaRehabilitacji = typ == "R" || UstawienieZakladu(obj, "ZakladkaRehabilitacji");
        visitForm->UstawieniaDozodoru();
        visitForm->UpdateFormState();
    }

    // 5. The procedures form (another part's; by name), without hooks.
    FormOptions procedury;
    procedury.unitKey = key;
    procedury.unitName = name;
    procedury.masterForm = this;
    procedury.releaseAfterClose = true;
    procedury.paramObject = obj;
    if (FormFactoryRegistered("TfrmProceduryDozodoru")) {
        ExecuteFormByName("TfrmProceduryDozodoru", FProcedury, procedury, "Procedury");
    } else if (!FProcedury) {
        FProcedury = new StronaNiedostepna("Procedury", "Procedury");
        ExecuteFormInstance(FProcedury.data(), procedury);
    }
    // Its picture-archive settings.
    if (auto* p = qobject_cast<TfrmProceduryDozodoru*>(FProcedury.data())) {
        p->UstawieniaDICOM();
        p->UstawieniaPACS();
    }

    // 6. The office's order list, opened like the procedures form.
    ExecuteFormByName("TfrmZleceniaDozodoru", FZlecenia, procedury, "Zlecenia");

    // 7. The patient form: docked, not closable by the user.
    FormOptions pacjenci;
    pacjenci.masterForm = this;
    pacjenci.releaseAfterClose = true;
    pacjenci.paramObject = obj;
    pacjenci.args = {Arg(true)};
    ExecuteFormByName("TfrmPacjenci", FPacjenci, pacjenci, "Pacjenci");
    if (auto* p = qobject_cast<TfrmPacjenci*>(FPacjenci.data())) {
        p->FStomatologia = typ == "D";
        p->SetBlokadaZamykania(true);
        p->UpdateFormState();
    } else if (FPacjenci) {
        FPacjenci->setProperty("BlokadaZamykania", true);
    }

    // 8.
    if (FDozodor) {
        al->SetUserState("EDIT", FDozodor->GetUserState("EDIT"));
        al->SetUserState("NEW", FDozodor->GetUserState("NEW"));
    }
    // 9.
    std::string zakladka = GrupaIZakladkaMenu(obj->DlaOddzialu, obj->DlaZabiegowego).second;
    if (wariant_.zakladkaJednostki) {
        std::string grupaJednostki;
        if (TdmZaklady* z = obj->dmZaklady(); z && MaWiersz(z->Zaklady))
            grupaJednostki = TrimmedTextIfPresent(z->Zaklady, "GRUPA");
        zakladka = wariant_.zakladkaJednostki(grupaJednostki);
    }
    const PrawaZakladu prawa = PrawaDlaZakladu(*program_, zakladka, key);
    for (const auto& [nazwa, wartosc] : prawa.stany)
        al->SetUserState(nazwa, wartosc);
    obj->ZmianyPoPodpisie = prawa.ZmianyPoPodpisie;
    obj->ZmianyPoWysylceNFZ = prawa.ZmianyPoWysylceNFZ;
    obj->ZmianyPoRozliczeniuNFZ = prawa.ZmianyPoRozliczeniuNFZ;
    // 10.
    if (FDozodor && DockPageControl())
        DockPageControl()->setCurrentWidget(FDozodor.data());
    if (CategoryPanels() && cpWizyta)
        CategoryPanels()->setCurrentWidget(cpWizyta);
    // 11.
    InicjujDzienPrzyjec();
    UstawUprawnieniaEwus();
    PokazBiezacegoPacjenta();
    al->UpdateFormState(true, false);
}

void TprgDozodor::ZakonczObslugeWizyty(bool AZamknijZestawienia, bool ATylkoWizyta)
{
    if (AZamknijZestawienia)
        ReleaseForm(prnZestawienia);
    TobjPrzychodni* obj = objPrzychodni_.get();
    if (!FConnected || !obj)
        return;
    if (FBlokadaTestow) {
        FBlokadaTestow = false;
    } else {
        OdswiezStany();
        UstawieniaZakonczenia u;
        u.BlokadaPrzyBledachNFZ = UstawienieZakladuI(*obj, "BlokadaPrzyBledachNFZ");
        u.TestIstnieniaPodpisu = UstawienieZakladu(obj, "TestIstnieniaPodpisu");
        u.WymaganaKontynuacja = UstawienieZakladu(obj, "WymaganaKontynuacja");
        StanWizytyDoZakonczenia st;
        st.saBledyNFZ = FSaBledyNFZ;
        st.jestNFZ = FJestNFZ;
        st.bledyPacjenta = FBledyPac;
        st.bledyWizyty = FBledyWizyty;
        st.brakPodpisu = FBrakPodpisu && ActionList()->GetFormState("JESTPOBYT");
        TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
        if (MaWiersz(rp)) {
            st.pacjent = FieldIntIfPresent(rp, "PACJENT");
            st.kodKontynuacji = TrimmedTextIfPresent(rp, "KOD_KONTYNUACJI");
            st.skrRoot = TrimmedTextIfPresent(rp, "SKR_ROOT");
            st.skrExtension = TrimmedTextIfPresent(rp, "SKR_EXTENSION");
            st.informacjaDlaKierujacego = TrimmedTextIfPresent(rp, "INFORMACJADLAKIERUJACEGO");
        }
        KontekstZakonczenia k;
        k.system = dmSystem();
        k.p1 = RealizacjaP1.get();
        k.uzytkownik = program_->UserKey();
        k.grupaUzytkownika = program_->UserGroup();
        k.nazwaUzytkownika = program_->UserName();
        TQelProgram* program = program_.get();
        k.log = [program](const std::string& line) { program->LogAppend(line); };
        if (!TestyZakonczeniaObslugi(k, u, st))
            throw SilentAbort();
    }
    obj->PacjentSzpitalny = false;
    if (ATylkoWizyta)
        obj->ZamknijPobyt(false);
    else
        obj->ZamknijWszystko(false);
    if (recepty_) {
        recepty_->NaglowekRecepty.Close();
        recepty_->Recepty.Close();
    }
    if (swiadczenia_)
        swiadczenia_->SwiadczeniaPacjenta.Close();
    QCoreApplication::processEvents();
}

void TprgDozodor::SwiadczeniaNFZ()
{
    TobjPrzychodni* obj = objPrzychodni_.get();
    if (!FConnected || !obj)
        return;
    const int key = static_cast<int>(obj->FieldByName("dozodor").AsInteger());
    const std::string name = obj->FieldByName("NazwaDozodoru").AsString();
    TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
    DataSetField* przData = MaWiersz(rp) ? rp.FindField("PRZ_DATA") : nullptr;
    const int dzien = przData && !przData->IsNull() ? static_cast<int>(DateOf(przData->AsDateTime())) : 0;
    FormOptions o;
    o.args = {Arg('G'), Arg(key), Arg(name), Arg(dzien)};
    o.unitKey = key;
    o.unitName = name;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.paramObject = obj;
    ExecuteFormByName("TfrmSwiadczeniaDozodoru", FSwiadczenia, o, "Świadczenia NFZ");
    if (auto* f = qobject_cast<TfrmSwiadczeniaTemplate*>(FSwiadczenia.data())) {
        f->SetEdycjaZewnetrzna(obj->EdycjaDozodoru());
        f->SetBlokadaZewnetrzna(MaWiersz(rp) && TrimmedTextIfPresent(rp, "ANULOWANO") == "T");
        f->UpdateFormState();
        DockPageControl()->setCurrentWidget(f);
    }
}

void TprgDozodor::InicjujDzienPrzyjec()
{
    TobjPrzychodni* obj = objPrzychodni_.get();
    const QDate dzis = DoQDate(Today());
    {
        // Today is the latest admission date; a later one typed or picked
        // is refused with its reason (DataPrzyjeciaChange), not swallowed.
        QSignalBlocker blokada(deDataPrzyjecia_);
        deDataPrzyjecia_->setDate(dzis);
    }
    if (!obj)
        return;
    obj->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(Today()));
    const std::string grupa = program_->UserGroup();
    const auto& przyjmujacy = wariant_.grupyPrzyjmujacych;
    const bool przyjmuje = std::find(przyjmujacy.begin(), przyjmujacy.end(), grupa) != przyjmujacy.end() &&
                           obj->FieldByName("Dozodor").AsInteger() > 0;
    if (przyjmuje) {
        obj->FieldByName("OsobaPrzyjmujaca").SetAsInteger(program_->UserKey());
        obj->FieldByName("NazwaOsobyPrzyjmujacej").SetAsString(program_->UserName());
        btnOsoba_->setText(QString::fromStdString(program_->UserName()));
    } else {
        obj->FieldByName("OsobaPrzyjmujaca").SetAsInteger(0);
        obj->FieldByName("NazwaOsobyPrzyjmujacej").SetAsString("");
        btnOsoba_->setText(QString::fromStdString(wariant_.bezOsobyPrzyjmujacej));
    }
    obj->DaneDozodoruDoModulow();
}

void TprgDozodor::UstawUprawnieniaEwus()
{
    TobjPrzychodni* obj = objPrzychodni_.get();
    int instalacja = 0;
    if (obj && obj->dmZaklady()) {
        TQelClientDataSet& z = obj->dmZaklady()->Zaklady;
        if (MaWiersz(z))
            instalacja = static_cast<int>(FieldIntIfPresent(z, "INSTALACJA_NFZ"));
    }
    try {
        program_->OdczytEwus(instalacja);
    } catch (const std::exception& e) {
        program_->LogAppend(std::string("Odczyt danych eWUŚ : ") + e.what());
    }
    ActionList()->SetUserState("PRAWODOEWUS", program_->eWUS().jestDOSTEP);
    ActionList()->SetUserState("USEREWUS", program_->eWUS().jestUSR);
}

void TprgDozodor::DataPrzyjeciaChange()
{
    const QDate dzis = DoQDate(Today());
    if (deDataPrzyjecia_->date() > dzis) {
        const QString wpisana = deDataPrzyjecia_->date().toString(deDataPrzyjecia_->displayFormat());
        {
            QSignalBlocker blokada(deDataPrzyjecia_);
            deDataPrzyjecia_->setDate(dzis);
        }
        if (objPrzychodni_)
            objPrzychodni_->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(Today()));
        throw Error("Data przyjęcia " + wpisana.toStdString() + " jest późniejsza od dzisiejszej." +
                    kMessageLineBreak + "Pacjentów przyjmuje się najpóźniej w dniu dzisiejszym (" +
                    dzis.toString(deDataPrzyjecia_->displayFormat()).toStdString() + ").");
    }
    if (objPrzychodni_)
        objPrzychodni_->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(ZQDate(deDataPrzyjecia_->date())));
}

void TprgDozodor::ActionListQelTestForm()
{
    TqelProg::ActionListQelTestForm();
    if (!lEdycja_)
        return;   // still being built
    TQelActionList* al = ActionList();
    TobjPrzychodni* obj = objPrzychodni_.get();
    WejscieStanow we;
    we.polaczony = FConnected;
    we.jestObiekt = obj != nullptr;
    we.saPacjenci = FPacjenci && FPacjenci->isVisible();
    we.lekarz = FConnected && JestLekarzem(program_->UserGroup(), program_->IsSysdba());
    if (FConnected && obj) {
        we.dozodor = obj->FieldByName("Dozodor").AsInteger();
        we.osobaPrzyjmujaca = obj->FieldByName("OsobaPrzyjmujaca").AsInteger();
        TQelClientDataSet& pacjenci = obj->dmPacjenci().Pacjenci;
        TQelClientDataSet& pobyty = obj->dmPobyty().Pobyty;
        we.jestPacjent = MaWiersz(pacjenci);
        we.jestPobyt = MaWiersz(pobyty);
        we.pacjentEdycja = Editing(pacjenci);
        we.pobytEdycja = Editing(pobyty);
        we.telemedycyna = program_->WPortalu() && program_->UserWPortalu();
        we.tylkoZRejestracji = UstawienieZakladu(obj, "TylkoZRejestracji") || obj->TylkoWlasniPacjenci;
        bool inna = Editing(pacjenci) || Editing(obj->dmPacjenci().PacjenciPoradni) ||
                    Editing(obj->dmHistoria().Historia);
        if (swiadczenia_)
            inna = inna || Editing(swiadczenia_->SwiadczeniaPacjenta);
        if (recepty_)
            inna = inna || Editing(recepty_->NaglowekRecepty) || Editing(recepty_->Recepty);
        // A form working on the visit's finance context (the drugs given
        // from the unit's stock, the warehouse's lists) in the middle of an edit.
        if (obj->SaFinanse())
            inna = inna || obj->objFinanse().Edycja();
        // An exchange running on an office form: nothing here may start or
        // close under it.
        for (const auto& [nazwa, okno] : okna_)
            inna = inna || (okno && okno->property("WCzasieOperacji").toBool());
        we.edycjaInna = inna;
        we.edycjaDozodoru = obj->EdycjaDozodoru();
    }
    StanyNazwane poprzednie;
    for (const char* n : {"TELEMEDYCYNA", "PACJENTEDIT", "POBYTEDIT"})
        poprzednie.emplace_back(n, al->GetFormState(n));
    const StanyNazwane stany = StanyFormyDozodoru(we, poprzednie);
    for (const auto& [nazwa, wartosc] : stany)
        al->SetFormState(nazwa, wartosc);
    // The services form follows the visit: edited in another office form or
    // cancelled, its services are not to be changed.
    if (auto* f = qobject_cast<TfrmSwiadczeniaTemplate*>(FSwiadczenia.data()); f && obj) {
        const bool edycja = obj->EdycjaDozodoru();
        TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
        const bool blokada = MaWiersz(rp) && TrimmedTextIfPresent(rp, "ANULOWANO") == "T";
        if (edycja != f->EdycjaZewnetrzna() || blokada != f->BlokadaZewnetrzna()) {
            f->SetEdycjaZewnetrzna(edycja);
            f->SetBlokadaZewnetrzna(blokada);
            f->UpdateFormState();
        }
    }
    // The sick-leave page follows the session's visit.
    if (auto* zwolnienia = qobject_cast<TfrmZwolnienia*>(Okno("TfrmZwolnienia").data());
        zwolnienia && zwolnienia->Installed())
        zwolnienia->UpdateFormState();
    const bool edit = StanNazwany(stany, "EDIT");
    const bool jestDozodor = StanNazwany(stany, "JESTDOZODOR");
    const bool jestPobyt = StanNazwany(stany, "JESTPOBYT");
    lEdycja_->setVisible(edit);
    deDataPrzyjecia_->setEnabled(FConnected && jestDozodor && !jestPobyt);
    btnDozodor_->setEnabled(FConnected && al->GetUserState("DOZODOR"));
    if (FPacjenci)
        FPacjenci->SetFormState("CANDELETE", !jestPobyt);

    DanePaskaStanu d;
    d.jestPobyt = jestPobyt;
    d.jestNFZ = FJestNFZ;
    if (jestPobyt && obj) {
        d.formatCzasu = program_->DisplayDateTimeFormat();
        d.saPodpisyWizyt = obj->SaPodpisyWizyt();
        for (const auto& status : obj->ListaStatusow()) {
            if (status.Wizyta != obj->Wizyta())
                continue;
            d.podpisano = status.ZmianaPE;
            d.zmienionoDane = status.ZmianaDanych;
        }
        d.jestStatusNFZ = obj->JestStatusPobytu() && !obj->StatusNFZ().empty();
        d.opisStatusuNFZ = program_->GetParams().ReadAsString("StatusRozliczeniaNFZ", obj->StatusNFZ(), "");
        d.poprawnoscNFZ = obj->PoprawnoscNFZ();
        d.bledyPacjenta = obj->BledyDlaNFZ_pacjent;
        d.bledyWizyty = obj->BledyDlaNFZ_wizyta;
        d.wizytaDostepna = obj->WizytaDostepna();
        if (!d.wizytaDostepna)
            d.blokujacy = obj->BlokujeWizyte();
    }
    const PasekStanu pasek = ObliczPasekStanu(d);
    FSaBledyNFZ = pasek.saBledyNFZ;
    FBrakPodpisu = pasek.brakPodpisu;
    FBledyPac = jestPobyt && FJestNFZ ? d.bledyPacjenta : std::string();
    FBledyWizyty = jestPobyt && FJestNFZ ? d.bledyWizyty : std::string();
    panels_[0]->setText(QString::fromStdString(pasek.panel1));
    panels_[1]->setText(QString::fromStdString(pasek.panel2));
    panels_[1]->setCursor(FSaBledyNFZ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    panels_[1]->setToolTip(FSaBledyNFZ ? QStringLiteral("Kliknij, aby zobaczyć błędy NFZ danych wizyty") : QString());
    panels_[2]->setText(QString::fromStdString(pasek.panel3));
}

void TprgDozodor::PokazBledyNFZ()
{
    InfoMessage(WykazBledowNFZWizyty(FBledyPac, FBledyWizyty));
}

} // namespace qel
