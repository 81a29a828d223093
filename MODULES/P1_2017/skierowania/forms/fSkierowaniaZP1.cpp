/*
 * Shows a referral fetched from P1 on the order form template and lets the user send notices about
 * it. The constructor builds controls and actions without data; the first Install obtains the
 * exchange, creates obj_ on the order module and binds the history grid, and each Install refills
 * the fields. The exchange actions talk to P1 in BeforeTransaction, keep the answer in wynik_,
 * store it in InsideTransaction and refresh the form in AfterCommit. ActionListQelTestForm
 * recomputes the states the actions depend on from the order row and the prepared document.
 */
#include "fSkierowaniaZP1.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMessageLines.h"
#include "QelNiedostepne.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "StanySkierowania.h"
#include "WymianaSkierowania.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "GrupaZakladuFormatki.h"
#include "oDaneWizyty.h"
#include "oSkierowanie.h"
#include "oSkierowanieZP1.h"
#include "rPodstawaPrzyjecia.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

// Without a running program the context keeps its defaults. Params and Variables are pointers into
// the program object, so the context must not be used after the program is gone.
P1Context KontekstProgramu()
{
    P1Context c;
    if (TQelProgram* p = TQelProgram::Current()) {
        c.Params = &p->GetParams();
        c.Variables = &p->ProgramVariables();
        c.UserKey = p->UserKey();
        c.UserGroup = p->UserGroup();
        c.OrgUnitKey = p->OrgUnitKey();
        c.OrgUnitOwner = p->OrgUnitOwner();
    }
    return c;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Puts line feeds between the lines and none at the end; an empty list gives an empty text.
std::string Linie(const std::vector<std::string>& linie)
{
    std::string t;
    for (std::size_t i = 0; i < linie.size(); ++i)
        t += (i > 0 ? "\n" : "") + linie[i];
    return t;
}

} // namespace

TfrmSkierowaniaZP1::TfrmSkierowaniaZP1(QWidget* parent) : TfrmZleceniaTemplate(parent)
{
    setObjectName("frmSkierowaniaZP1");
    setWindowTitle(QStringLiteral("e-Skierowanie pobrane z P1"));
    Strony->setTabText(Strony->indexOf(StronaOpisu), QStringLiteral("Opis skierowania"));
    Strony->setTabText(Strony->indexOf(StronaUwag), QStringLiteral("Uwagi do skierowania"));
    UkryjNaKiedy();
    UkryjWykZaklad();
    UkryjDoKogo();
    UkryjZlecajacego();

    // Makes a read-only field and files it in pola_ under nazwa. Install writes through the same
    // names with pola_[...], so a name has to match in both places: a misspelt one there would
    // yield a null pointer. The layout's parent widget owns the field.
    auto pole = [this](QFormLayout* f, const char* nazwa, const QString& etykieta) {
        auto* e = new QLineEdit(f->parentWidget());
        e->setObjectName(QString("ed") + nazwa);
        e->setReadOnly(true);
        SetControlLockable(e, false);
        pola_[nazwa] = e;
        f->addRow(etykieta, e);
        return e;
    };

    // "Opis skierowania": the order's own rows of the template, then the issuer.
    auto* wystawca = new QWidget(StronaOpisu);
    auto* fw = new QFormLayout(wystawca);
    lblBlad = new QLabel(wystawca);
    lblBlad->setObjectName("lblBlad");
    lblBlad->setStyleSheet("color: red");
    fw->addRow(lblBlad);
    pole(fw, "PobranoZP1", QStringLiteral("Pobrano z P1"));
    pole(fw, "OpisStatusuP1", QString());
    pole(fw, "P1_KLUCZ", QStringLiteral("Klucz dostępu"));
    pole(fw, "FPodmiot", QString());
    pole(fw, "FNazwa", QStringLiteral("Nazwa"));
    pole(fw, "FUlica", QStringLiteral("Ulica"));
    pole(fw, "FDom", QStringLiteral("Nr domu"));
    pole(fw, "FLokal", QStringLiteral("Nr lokalu"));
    pole(fw, "FMiejscowosc", QStringLiteral("Miejscowość"));
    pole(fw, "FTelefon", QStringLiteral("Tel."));
    pole(fw, "FNFZIdent", QStringLiteral("Numer w NFZ"));
    pole(fw, "ZNazwa", QStringLiteral("Jednostka"));
    pole(fw, "ZKody", QStringLiteral("Kody I/V/VII/VIII MZ"));
    pole(fw, "ZTelefon", QStringLiteral("Tel."));
    pole(fw, "RolaBiznesowa", QString());
    pole(fw, "LTytul", QString());
    pole(fw, "LNazwisko", QStringLiteral("Nazwisko"));
    pole(fw, "LImiona", QStringLiteral("Imiona"));
    pole(fw, "LNrPrawa", QStringLiteral("Nr pr.wyk.zaw."));
    pole(fw, "LSpec", QStringLiteral("Specjalność"));
    pole(fw, "Ubezp", QStringLiteral("Oddział NFZ"));
    StronaOpisu->layout()->addWidget(wystawca);
    rmkPodstawaPrzyjecia_ = new TrmkPodstawaPrzyjecia(StronaOpisu);
    rmkPodstawaPrzyjecia_->setObjectName("rmkPodstawaPrzyjecia");
    StronaOpisu->layout()->addWidget(rmkPodstawaPrzyjecia_);

    {
        auto* s = new QWidget(Strony);
        s->setObjectName("tsDaneSkierowania");
        auto* f = new QFormLayout(s);
        pole(f, "SData", QStringLiteral("Data wystawienia"));
        pole(f, "STytul", QStringLiteral("Tytuł"));
        pole(f, "SRodzaj", QStringLiteral("Rodzaj"));
        pole(f, "SGdzie", QStringLiteral("Gdzie"));
        pole(f, "SRozpoznania", QStringLiteral("Rozpoznania"));
        pole(f, "SProc", QStringLiteral("Procedura"));
        mmOpis = new QPlainTextEdit(s);
        mmOpis->setObjectName("mmOpis");
        mmOpis->setReadOnly(true);
        f->addRow(QStringLiteral("Szczegółowy opis"), mmOpis);
        mmWczesniejszeKomentarze = new QPlainTextEdit(s);
        mmWczesniejszeKomentarze->setObjectName("mmWczesniejszeKomentarze");
        mmWczesniejszeKomentarze->setReadOnly(true);
        f->addRow(QStringLiteral("Komentarze"), mmWczesniejszeKomentarze);
        auto* wiersz = new QHBoxLayout;
        auto* pokaz = new QPushButton(QStringLiteral("Pokaż skierowanie"), s);
        pokaz->setObjectName("btPokazSkierowanie");
        chWPrzegladarce = new QCheckBox(QStringLiteral("W przeglądarce"), s);
        chWPrzegladarce->setObjectName("chWPrzegladarce");
        chWPrzegladarce->setChecked(true);
        wiersz->addWidget(pokaz);
        wiersz->addWidget(chWPrzegladarce);
        wiersz->addStretch(1);
        f->addRow(wiersz);
        // The position is looked up again for each new page, because an insertion moves
        // StronaUwag. If that page is at 1, this one takes 1 and pushes it to 2, and the P1 page
        // below then goes in at 2, between the two.
        Strony->insertTab(Strony->indexOf(StronaUwag), s, QStringLiteral("Dane skierowania"));
        actPokazSkierowanie = new TQelAction(QStringLiteral("Pokaż skierowanie"), ActionList());
        actPokazSkierowanie->setObjectName("actPokazSkierowanie");
        actPokazSkierowanie->SetActionStates(akcje_skierowania_zp1::kDokument);
        actPokazSkierowanie->OnExecute = [this](TQelAction&) { Pokaz(); };
        actPokazSkierowanie->LinkControl(pokaz);
        // The button goes through the action, so a click and any other trigger of the action run
        // the same code.
        connect(pokaz, &QPushButton::clicked, this, [this] { actPokazSkierowanie->trigger(); });
    }
    // Declared outside the block because the buttons are added at the end of the constructor, once
    // their actions exist.
    QWidget* przyciskiP1 = nullptr;
    {
        auto* s = new QWidget(Strony);
        s->setObjectName("tsP1");
        auto* v = new QVBoxLayout(s);
        v->addWidget(new QLabel(QStringLiteral("Komentarz"), s));
        mmKomentarz = new QPlainTextEdit(s);
        mmKomentarz->setObjectName("mmKomentarz");
        mmKomentarz->setMaximumHeight(80);
        v->addWidget(mmKomentarz);
        przyciskiP1 = new QWidget(s);
        // A layout created with a widget as parent installs itself on it; the button loop later
        // reaches it through layout().
        new QHBoxLayout(przyciskiP1);
        v->addWidget(przyciskiP1);
        auto* podzial = new QSplitter(Qt::Vertical, s);
        auto* grid = new TQelDBGrid(podzial);
        grid->setObjectName("grdSkierowaniaP1");
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->SetColumns({{"DATA", "Data"}, {"NAZWIMIE_WYSTAWCY", "Kto"}, {"OpisOperacji", "Działanie"},
                          {"STATUS", "Status w P1"}});
        auto* dol = new QWidget(podzial);
        auto* f = new QFormLayout(dol);
        auto* kom = new TQelDBMemo(dol);
        kom->setObjectName("mmKomentarzeP1");
        kom->setReadOnly(true);
        f->addRow(QStringLiteral("Komentarze"), kom);
        auto* wer = new TQelDBMemo(dol);
        wer->setObjectName("mmWeryfikacja");
        wer->setReadOnly(true);
        f->addRow(QStringLiteral("Ostrzeżenia i błędy z P1"), wer);
        v->addWidget(podzial, 1);
        Strony->insertTab(Strony->indexOf(StronaUwag), s, QStringLiteral("Komunikacja z systemem P1"));
        // Bound at the first install.
        grid_ = grid;
        komentarzeP1_ = kom;
        weryfikacjaP1_ = wer;
    }

    // Ties the comment box to the same condition as actCanEdit: the order has STAN "O" and the
    // user has the EDIT right. The action has no caption or OnExecute, as it serves just to
    // control the box.
    actKomentarz = new TQelAction(QString(), ActionList());
    actKomentarz->setObjectName("actCanEditKomentarz");
    actKomentarz->SetActionStates(akcje_skierowania_zp1::kCanEdit);
    actKomentarz->SetAlterReadOnly(true);
    actKomentarz->LinkControl(mmKomentarz);
    actCanEdit->SetActionStates(akcje_skierowania_zp1::kCanEdit);
    actUsun->setVisible(false);
    // UstawStanySkierowaniaZP1 sets no state called NIGDY, so nothing it computes can satisfy this
    // list.
    actUsun->SetActionStates("[FORM]\nNIGDY");

    // The three notices differ in name, title and PowiadomienieP1 value; their handlers come from
    // one method.
    DodajPowiadomienie(actBraki, "actBraki", "Przekazanie informacji o brakach dokumentacji",
                       static_cast<int>(PowiadomienieP1::Braki));
    DodajPowiadomienie(actRezygnacjaZRealizacji, "actRezygnacjaZRealizacji", "Rezygnacja z realizacji",
                       static_cast<int>(PowiadomienieP1::Rezygnacja));
    DodajPowiadomienie(actZakonczenieRealizacji, "actZakonczenieRealizacji", "Zakończenie realizacji skierowania",
                       static_cast<int>(PowiadomienieP1::Zakonczenie));

    actOdczytStatusu = new TQelDBAction(QStringLiteral("Odczyt statusu"), ActionList());
    actOdczytStatusu->setObjectName("actOdczytStatusu");
    // The question and the call to P1 run before the transaction, so the database is not held
    // while waiting for an answer. SilentAbort on "no" leaves wynik_ as it was.
    actOdczytStatusu->BeforeTransaction = [this](TQelDBAction&) {
        if (!AskYesNo(kPytanieOdczytuStatusu))
            throw SilentAbort();
        wynik_ = obj_->OdczytStatusu();
    };
    // Stores the answer already received; no second call to P1 is made here.
    actOdczytStatusu->InsideTransaction = [this](TQelDBAction&) { obj_->ZapiszStatus(wynik_); };
    // The states are refreshed before the message, so the buttons already match the new status
    // while the user reads it.
    actOdczytStatusu->AfterCommit = [this](TQelDBAction&) {
        UpdateFormState();
        InfoMessageLines(TobjSkierowanieZP1::KomunikatStatusu(wynik_));
    };

    actSkierowanieDoPliku = new TQelAction(QStringLiteral("Zapisz skierowanie do pliku"), ActionList());
    actSkierowanieDoPliku->setObjectName("actSkierowanieDoPliku");
    actSkierowanieDoPliku->SetActionStates(akcje_skierowania_zp1::kDokument);
    actSkierowanieDoPliku->OnExecute = [this](TQelAction&) { ZapiszDokumentP1DoPliku(this, obj_->Dokument()); };

    // Runs after all four actions are created, since the list copies their pointers. The button
    // name swaps the "act" prefix for "bt": actBraki gives btBraki.
    for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{actBraki, actRezygnacjaZRealizacji,
                                                                          actZakonczenieRealizacji, actOdczytStatusu}) {
        auto* b = new QPushButton(a->text(), przyciskiP1);
        b->setObjectName("bt" + a->objectName().mid(3));
        przyciskiP1->layout()->addWidget(b);
        a->LinkControl(b);
        connect(b, &QPushButton::clicked, this, [a] { a->trigger(); });
    }
    actDrukuj->setVisible(true);
}

// The grid and memos are child widgets, which QWidget deletes after this body has run. They are
// therefore detached from the Skierowania_P1 dataset first, and the printout window opened by
// Drukuj is closed.
TfrmSkierowaniaZP1::~TfrmSkierowaniaZP1()
{
    if (prnP1_)
        TqelForm::CloseExternally(prnP1_.data());
    if (grid_)
        grid_->SetDataSet(nullptr);
    if (komentarzeP1_)
        komentarzeP1_->SetDataSource(nullptr, "");
    if (weryfikacjaP1_)
        weryfikacjaP1_->SetDataSource(nullptr, "");
}

// Uses find, not operator[], so asking for an unknown name returns null and adds no entry to
// pola_.
QLineEdit* TfrmSkierowaniaZP1::Pole(const std::string& nazwa) const
{
    auto it = pola_.find(nazwa);
    return it == pola_.end() ? nullptr : it->second;
}

// An empty box gives a list with no lines, not a list with one empty line. "a", line feed, "b"
// gives two lines.
std::vector<std::string> TfrmSkierowaniaZP1::Komentarz() const
{
    const std::string t = mmKomentarz->toPlainText().toStdString();
    return t.empty() ? std::vector<std::string>{} : SplitString(t, "\n");
}

// Creates one notice action and returns it through akcja. Its three handlers share komentarz_ and
// wynik_: the first fills them, the second stores them, the third shows the effect.
void TfrmSkierowaniaZP1::DodajPowiadomienie(TQelDBAction*& akcja, const char* nazwa, const char* tytul, int rodzaj)
{
    akcja = new TQelDBAction(QString::fromUtf8(tytul), ActionList());
    akcja->setObjectName(nazwa);
    akcja->SetActionStates(akcje_skierowania_zp1::kPowiadomienie);
    // The handlers run long after this method has returned, so they hold p by copy.
    const auto p = static_cast<PowiadomienieP1>(rodzaj);
    akcja->BeforeTransaction = [this, p](TQelDBAction&) {
        if (!AskYesNo(Teksty(p).Pytanie))
            throw SilentAbort();
        // The text is taken once, so the comment sent to P1 and the one stored with the order are
        // the same.
        komentarz_ = Komentarz();
        // Applies just to ending the realisation: a missing or short comment needs a second
        // confirmation. The other two notices go out without this check.
        if (p == PowiadomienieP1::Zakonczenie && TobjSkierowanieZP1::KrotkiKomentarz(komentarz_) &&
            !AskYesNoLines({"Brak/krótki komentarz", "Czy kontynuować wysyłkę ?"}))
            throw SilentAbort();
        wynik_ = obj_->WyslijPowiadomienie(p, komentarz_);
        // When P1 reports an error, its lines are shown here because SilentAbort itself brings no
        // message. The abort comes before InsideTransaction, so a rejected notice is not recorded
        // as sent.
        if (wynik_.Blad) {
            InfoMessageLines(TobjSkierowanieZP1::KomunikatBleduPowiadomienia(wynik_));
            throw SilentAbort();
        }
    };
    akcja->InsideTransaction = [this, p](TQelDBAction&) { obj_->ZapiszPowiadomienie(p, komentarz_, wynik_); };
    akcja->AfterCommit = [this, p](TQelDBAction&) {
        // Read again after the commit so that the earlier comments take in what
        // ZapiszPowiadomienie has just stored.
        mmWczesniejszeKomentarze->setPlainText(Q(obj_->WczesniejszeKomentarze()));
        UpdateFormState();
        InfoMessage(Teksty(p).Komunikat);
    };
}

// Replaces the requested rights with those for the visit's place. DOZODORY with type "P" holds
// when the parameter is not a visit object; a visit in state "REJESTRACJAPRZYCHODNI", outside
// group "O", gives REJESTRACJA with type "R".
void TfrmSkierowaniaZP1::SetUserRights(const UserRightsRequest& request)
{
    UserRightsRequest r = request;
    r.Zakladka = "DOZODORY";
    r.Prawo = "WIZYTY";
    r.Rodzaj = "F";
    r.TypDotyczy = "P";
    if (auto* obj = dynamic_cast<TobjDaneWizyty*>(ParamObject())) {
        // The last argument marks the received form, which opens the registration and procedure
        // room branches. Prawo need not be copied, as PrawaFormySkierowania gives "WIZYTY" in all
        // its branches.
        const PrawaFormy pr = PrawaFormySkierowania(obj->State(), GrupaZakladuSesji(obj), true);
        r.Zakladka = pr.Zakladka;
        r.TypDotyczy = pr.TypDotyczy;
    }
    // The action list gets the same two values as the base method, so both test the same rights.
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", r.Zakladka);
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", r.TypDotyczy);
    TfrmZleceniaTemplate::SetUserRights(r);
}

void TfrmSkierowaniaZP1::Install()
{
    // Has to be read before the base Install, after which the form may already count as installed
    // and the set-up below would be skipped.
    const bool pierwsza = !Installed();
    TfrmZleceniaTemplate::Install();
    if (pierwsza) {
        // Checked before anything is built, because the exchange is made for this visit and later
        // steps dereference it freely.
        if (!FobjDaneWizyty)
            throw Error("Brak danych wizyty");
        auto& fabryka = FabrykaWymianySkierowanProgramu();
        // The program may have registered no factory; the user is then told that the exchange is
        // not available.
        if (!fabryka)
            FunkcjaNiedostepna("Wymiana e-skierowań z P1");
        // Kept in a member because obj_ is built on *wymiana_ below; the exchange has to exist
        // first and stay as long as obj_ uses it.
        wymiana_ = fabryka(*FobjDaneWizyty);
        TQelProgram* program = TQelProgram::Current();
        TdmSystem* system = dmSystem();
        TobjSkierowanieZP1::Uzytkownik u;
        // The user data stay blank without a program, and the symbol also stays blank without the
        // system module.
        if (program) {
            u.Nazwa = program->UserName();
            u.Grupa = program->UserGroup();
            if (system)
                u.Symbol = SymbolOsoby(*system, program->UserKey());
        }
        obj_ = std::make_unique<TobjSkierowanieZP1>(*FdmZlecenia, *wymiana_, KontekstProgramu(), u);
        // The grid and both memos are bound to one dataset, the memos to its KOMENTARZE and
        // WERYFIKACJA columns.
        grid_->SetDataSet(&FdmZlecenia->Skierowania_P1);
        komentarzeP1_->SetDataSource(&FdmZlecenia->Skierowania_P1, "KOMENTARZE");
        weryfikacjaP1_->SetDataSource(&FdmZlecenia->Skierowania_P1, "WERYFIKACJA");
        Strony->setCurrentWidget(StronaOpisu);
    }
    UkryjNaKiedy();
    // The admission-basis frame is installed once. It has its own flag, set after the call, so if
    // its Install throws, the next install of the form tries again.
    if (!podstawaZainstalowana_) {
        rmkPodstawaPrzyjecia_->Install(FobjDaneWizyty, &FdmZlecenia->Zlecenia, &FdmZlecenia->Zlecenia, true,
                                       FobjDaneWizyty->FRodzajObiektu == "P", false);
        podstawaZainstalowana_ = true;
    }
    // Prepares the data that Dane, Dokument and WczesniejszeKomentarze give below, so it comes
    // before any of them. It runs at each install, as the order may have changed.
    obj_->Przygotuj();
    const DaneSkierowaniaZP1& d = obj_->Dane();
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    // Missing values are turned into empty texts before they get here. The ZKody row, for
    // instance, is joined only when d.Jest is true; otherwise four blank codes would still show as
    // a row of slashes.
    auto set = [this](const char* nazwa, const std::string& v) { pola_[nazwa]->setText(Q(v)); };
    lblBlad->setText(Q(d.Blad));
    // The red line takes up room just when reading the referral left an error.
    lblBlad->setVisible(!d.Blad.empty());
    set("PobranoZP1", FieldDateIfPresent(z, "DATA") > 0 ? FormatDateTime("yyyy-mm-dd hh:nn", FieldDateIfPresent(z, "DATA")) : "");
    set("OpisStatusuP1", TrimmedTextIfPresent(z, "OpisStatusuP1"));
    set("P1_KLUCZ", TrimmedTextIfPresent(z, "P1_KLUCZ"));
    set("FPodmiot", d.FPodmiot);
    set("FNazwa", d.FNazwa);
    set("FUlica", d.FUlica);
    set("FDom", d.FDom);
    set("FLokal", d.FLokal);
    set("FMiejscowosc", d.FMiejscowosc);
    set("FTelefon", d.FTelefon);
    set("FNFZIdent", d.FNFZIdent);
    set("ZNazwa", d.ZNazwa);
    set("ZKody", d.Jest ? d.ZKod_I + " / " + d.ZKod_V + " / " + d.ZKod_VII + " / " + d.ZKod_VIII : std::string());
    set("ZTelefon", d.ZTelefon);
    set("RolaBiznesowa", d.RolaBiznesowa);
    set("LTytul", d.LTytul);
    set("LNazwisko", d.LNazwisko);
    set("LImiona", d.LImiona);
    set("LNrPrawa", d.LNrPrawa);
    set("LSpec", d.LKodSpec.empty() ? d.LNazwaSpec : d.LKodSpec + " " + d.LNazwaSpec);
    // May be null; the insurer field then shows the bare code. With a dictionary, the code is
    // followed by its KasyChorych text.
    DictionarySource* slownik = CurrentDictionarySource();
    set("Ubezp", d.Ubezp.empty() ? std::string()
                                 : d.Ubezp + " " + (slownik ? slownik->DictionaryText("KasyChorych", d.Ubezp) : ""));
    set("SData", d.SData > 0 ? FormatDateTime("yyyy-mm-dd", d.SData) : std::string());
    set("STytul", d.STytul);
    set("SRodzaj", d.SRodzaj);
    set("SGdzie", d.SGdzie.empty() ? std::string() : d.SGdzie + " " + d.SGdzieNazwa);
    set("SRozpoznania", d.SRozpoznania.empty() ? std::string() : d.SRozpoznania + " " + d.SOpisyRozpoznan);
    set("SProc", d.SProc.empty() ? std::string() : d.SProc + " " + d.SOpisProc);
    mmOpis->setPlainText(Q(Linie(d.SOpis)));
    mmWczesniejszeKomentarze->setPlainText(Q(obj_->WczesniejszeKomentarze()));
    // Comes last because the states depend on the document and error that Przygotuj has just
    // produced.
    UpdateFormState();
}

void TfrmSkierowaniaZP1::ActionListQelTestForm()
{
    TfrmZleceniaTemplate::ActionListQelTestForm();
    // The states can be tested before the first Install has finished, when there is no order
    // module or obj_ yet; the base states then have to do.
    if (!FdmZlecenia || !obj_)
        return;
    // A document counts as present only if it also has no error. A text that came with an error
    // gives P1_JEST false, which turns off showing it and saving it to a file. P1_RODZAJ "P1_RL"
    // with STAN "O" allows the notices while the form is not being edited.
    UstawStanySkierowaniaZP1(!obj_->Dokument().empty() && obj_->Dane().Blad.empty(),
                             TrimmedTextIfPresent(FdmZlecenia->Zlecenia, "P1_RODZAJ"),
                             TrimmedTextIfPresent(FdmZlecenia->Zlecenia, "STAN"), ActionList()->States());
}

// widok_ is a member so that the view lasts beyond this call; SaveFormMemory removes it.
void TfrmSkierowaniaZP1::Pokaz() { PokazDokumentP1(obj_->Dokument(), chWPrzegladarce->isChecked(), widok_); }

void TfrmSkierowaniaZP1::Drukuj()
{
    DictionarySource* slownik = CurrentDictionarySource();
    const std::string ubezp = obj_->Dane().Ubezp;
    // Fills the referral data before the printout window opens. The insurer's name is looked up
    // here and passed in; it is empty without a dictionary or a code.
    obj_->WypelnijDaneSkierowania(slownik && !ubezp.empty() ? slownik->DictionaryText("KasyChorych", ubezp) : "");
    FormOptions opcje;
    opcje.masterForm = this;
    opcje.paramObject = FobjDaneWizyty;
    opcje.releaseAfterClose = true;
    const std::int64_t dozodor = FobjDaneWizyty->FieldByName("dozodor").AsInteger();
    const std::string nazwa = FobjDaneWizyty->FieldByName("NazwaDozodoru").AsString();
    opcje.unitKey = static_cast<int>(dozodor);
    opcje.unitName = nazwa;
    // The arguments go by position: the "SP1" mark, 0, the unit name and the key of the current
    // order. Their order and types have to agree with what TprnP1 reads.
    opcje.args = {std::string("SP1"), 0, nazwa, static_cast<int>(FieldIntIfPresent(FdmZlecenia->Zlecenia, "KLUCZ"))};
    // prnP1_ keeps hold of the opened window, through which the destructor can close it if the
    // form goes first.
    ExecuteFormByName("TprnP1", prnP1_, opcje, "Dane P1");
}

void TfrmSkierowaniaZP1::SaveFormMemory()
{
    // Empties the P1 history and drops the document view before the base method does its own part.
    // The order module may be missing if the form was never fully installed.
    if (FdmZlecenia)
        FdmZlecenia->Skierowania_P1Wyczysc();
    widok_.Usun();
    TfrmZleceniaTemplate::SaveFormMemory();
}

} // namespace qel
