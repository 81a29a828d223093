/*
 * Lets the user write a consent document for a procedure, save or send it, and follow, fetch,
 * print or copy those already listed. Two documents of the module are in play: DokZgody_ is edited
 * on the first page and moved by ZapiszEdycje and PokazEdycje, while WyslanyDokZgody_ mirrors the
 * selected row and is refilled by PokazWykazu. Module work started by most actions goes through
 * Wywolaj, which saves the page first and reports errors. wzor_ keeps the key of the chosen
 * template, and StanyFormy derives the states that switch the actions.
 */
#include "dlgZgodyPacNaSwiadMed.h"

#include "OknaZgod.h"
#include "P1_Osoby.h"
#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dE_autoryzacja.h"
#include "dE_zgody.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dlgZgodyPacjenta.h"
#include "sFirmy.h"
#include "tSeekICD10.h"
#include "tXML.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel::p1 {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

QPushButton* Przycisk(TQelAction* a, const char* nazwa, QWidget* parent)
{
    auto* b = new QPushButton(a->text(), parent);
    b->setObjectName(nazwa);
    QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
    // The button takes over both visibility and the enabled state when its action changes; the
    // starting enabled state is copied below, since no signal comes for it.
    QObject::connect(a, &QAction::changed, b, [a, b] {
        b->setEnabled(a->isEnabled());
        b->setVisible(a->isVisible());
    });
    b->setEnabled(a->isEnabled());
    return b;
}

QPlainTextEdit* Memo(const char* nazwa, QWidget* parent, bool tylkoOdczyt)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(nazwa);
    m->setReadOnly(tylkoOdczyt);
    return m;
}

QLineEdit* Pole(const char* nazwa, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nazwa);
    e->setReadOnly(true);
    return e;
}

QDate Data(TDateTime t)
{
    // Zero means "no date" in the documents, so it becomes an invalid QDate, and Czas turns an
    // invalid QDate back into 0. Only year, month and day pass through; a time of day is dropped.
    if (t <= 0)
        return {};
    int y = 0, m = 0, d = 0;
    DecodeDate(t, y, m, d);
    return QDate(y, m, d);
}

TDateTime Czas(const QDate& d) { return d.isValid() ? EncodeDate(d.year(), d.month(), d.day()) : 0; }

} // namespace

std::string RozpakujOdpowiedz(const std::string& response)
{
    // Takes the text of dokumentZgody, cuts out what lies between its first '>' and the next '<',
    // and decodes it from Base64. For "x>QUJD<y" start is 1 and end is 6, so four characters from
    // position 2 are taken, "QUJD", which decodes to "ABC". Without a '>' the result is empty,
    // which the fetching action reports as no signed document; without a later '<' the rest of the
    // text is taken.
    const std::string tresc = TekstElementuP1(response, "dokumentZgody");
    const auto start = tresc.find('>');
    if (start == std::string::npos)
        return {};
    const auto end = tresc.find('<', start + 1);
    return DecodeBase64Utf8(Trim(tresc.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1)));
}

TdlgZgodyPacNaSwiadMed::TdlgZgodyPacNaSwiadMed(QWidget* parent) : TdlgDialogs(parent)
{
    setWindowTitle(QStringLiteral("Zgody pacjenta na wykonanie zabiegu medycznego"));
    TdmSystem& system = System();
    // The module asks for the right through this function when it needs it, so it sees the value
    // Install puts in FPrawaMemoPopUp later. The lambda holds this, and the window owns the
    // module, so the pointer stays valid for the calls.
    FdmE_zgody = std::make_unique<TdmE_zgody>(system, KontekstP1Okien()(), UstawieniaZgodOkien()(), [this] {
        return FPrawaMemoPopUp;
    });
    FdmOpiekun = std::make_unique<TdmPacjenci>(system, ProgramPacjenciContext());
    // The guardian's pointers are set once here, as the module belongs to the window; Install only
    // changes its key. The patient's have to wait for Install, which gets them from ParamObject.
    FdmE_zgody->dmOpiekun = PacjentModulu(*FdmOpiekun);

    auto* gora = new QHBoxLayout;
    lbPacjent = new QLabel(DataArea());
    lbPacjent->setObjectName("lbPacjent");
    lIKP = new QLabel(DataArea());
    lIKP->setObjectName("lIKP");
    lIKP->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gora->addWidget(lbPacjent, 1);
    gora->addWidget(lIKP);
    DataLayout()->addLayout(gora);

    grdZgody = new TQelDBGrid(DataArea());
    grdZgody->setObjectName("grdZgody");
    grdZgody->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdZgody->SetDataSet(&FdmE_zgody->Zgody);
    grdZgody->SetColumns({{"DATA_WN", "Wystawiono", 120},
                          {"Tytul", "Tytuł", 220},
                          {"DATA_AUT", "Zaakceptowano", 120},
                          {"STATUS", "Status zgody", 120},
                          {"Dla_kogoNazwImie", "Wykonawca", 180}});
    DataLayout()->addWidget(grdZgody, 1);

    auto akcja = [this](const char* nazwa, const char* tekst, const char* stany) {
        auto* a = new TQelAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };
    // Names under [FORM] are states set by StanyFormy, those under [USER] are rights set by
    // Install, and "!" asks for a state to be off. Asking for the status, for example, needs an
    // IKP account, a selected row that is not LOKALNA, and no P1 call in progress.
    const std::string p1 = std::string("\n!") + kStanWywolania;
    actPokazDokument = akcja("actPokazDokument", "Pokaż dokument zgody", "");
    actZapamietajDokument = akcja("actZapamietajDokument", "Zapamietaj dokument zgody na świadczenie medyczne", "");
    actWyslijDokument = akcja("actWyslijDokument", "Wyslij dokument zgody na świadczenie medyczne do akceptacji",
                              ("[FORM]\nIKP" + p1).c_str());
    actPobierzStatus = akcja("actPobierzStatus", "Pobierz status dokumentu zgody na świadczenie medyczne",
                             ("[FORM]\nIKP\nJESTDOKUMENT\n!LOKALNA" + p1).c_str());
    actPobierzDokument = akcja("actPobierzDokument", "Pobierz podpisany dokument zgody na świadczenie medyczne",
                               ("[FORM]\nIKP\nPODPISANA" + p1).c_str());
    actPrzepiszDoNowego = akcja("actPrzepiszDoNowego", "Przepisz dane do nowego dokumentu", "[FORM]\nJESTDOKUMENT");
    actUsunDokument = akcja("actUsunDokument", "Usuń lokalny dokument zgody", "[FORM]\nLOKALNA");
    actDrukujDokument = akcja("actDrukujDokument", "Drukuj dokument zgody", "[FORM]\nJESTDOKUMENT");
    actNowyDok = akcja("actNowyDok", "Utwórz nowy wzór dokumentu zgody", "[FORM]\nJESTTYTUL\n[USER]\nMEMOPOPUP");
    actAktualizujDok = akcja("actAktualizujDok", "Aktualizuj bieżący wzór dokumentu zgody",
                             "[FORM]\nJESTTYTUL\nWYBRANO\n[USER]\nMEMOPOPUP");
    actDokUsun = akcja("actDokUsun", "Usuń bieżacy wzór dokumentu zgody", "[FORM]\nWYBRANO\n[USER]\nMEMOPOPUP");
    actWyborWykonawcy = akcja("actWyborWykonawcy", "Wybór osoby", "");

    pmZgody = new QMenu(grdZgody);
    pmZgody->setObjectName("pmZgody");
    pmZgody->addAction(actPokazDokument);
    pmZgody->addAction(actDrukujDokument);
    pmZgody->addSeparator();
    for (TQelAction* a : {actPobierzStatus, actPobierzDokument, actPrzepiszDoNowego, actUsunDokument})
        pmZgody->addAction(a);
    grdZgody->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdZgody, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmZgody->popup(grdZgody->viewport()->mapToGlobal(p)); });
    connect(grdZgody, &QAbstractItemView::doubleClicked, actPokazDokument, &QAction::trigger);

    pcStrony = new QTabWidget(DataArea());
    pcStrony->setObjectName("pcStrony");
    DataLayout()->addWidget(pcStrony, 2);

    // Page "Nowa zgoda".
    auto* nowa = new QWidget(pcStrony);
    auto* nl = new QFormLayout(nowa);
    {
        auto* w = new QHBoxLayout;
        btnWzory = new QToolButton(nowa);
        btnWzory->setObjectName("btnWzory");
        btnWzory->setText(QStringLiteral("..."));
        PopupSlownika = new QMenu(btnWzory);
        PopupSlownika->setObjectName("PopupSlownika");
        // These three actions and the separator are the fixed entries 0 to 3. OdswiezMenuWzorow
        // and ZaznaczWzor treat entries from index 4 on as templates, so a fixed entry added here
        // means changing that number in both.
        PopupSlownika->addAction(actNowyDok);
        PopupSlownika->addAction(actAktualizujDok);
        PopupSlownika->addAction(actDokUsun);
        PopupSlownika->addSeparator();
        btnWzory->setMenu(PopupSlownika);
        btnWzory->setPopupMode(QToolButton::InstantPopup);
        edTytul = new QLineEdit(nowa);
        edTytul->setObjectName("edTytul");
        edTytul->setMaxLength(100);
        w->addWidget(btnWzory);
        w->addWidget(edTytul, 1);
        nl->addRow(QStringLiteral("Tytuł"), w);
    }
    {
        auto* w = new QHBoxLayout;
        btnWykonawca = new QToolButton(nowa);
        btnWykonawca->setObjectName("btnWykonawca");
        btnWykonawca->setDefaultAction(actWyborWykonawcy);
        edWykonawca = Pole("edWykonawca", nowa);
        btnWykonawcaUsun = new QToolButton(nowa);
        btnWykonawcaUsun->setObjectName("btnWykonawcaUsun");
        btnWykonawcaUsun->setText(QStringLiteral("X"));
        w->addWidget(btnWykonawca);
        w->addWidget(edWykonawca, 1);
        w->addWidget(btnWykonawcaUsun);
        nl->addRow(QStringLiteral("Wykonawca"), w);
    }
    edDataZabiegu = new QDateEdit(nowa);
    edDataZabiegu->setObjectName("edDataZabiegu");
    edDataZabiegu->setCalendarPopup(true);
    edDataZabiegu->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    // The lowest date stands for "no date" and shows blank.
    edDataZabiegu->setMinimumDate(QDate(1900, 1, 1));
    edDataZabiegu->setSpecialValueText(QStringLiteral(" "));
    nl->addRow(QStringLiteral("Przewidywana data zabiegu"), edDataZabiegu);
    {
        // The ICD-10 code with its look-up: part of the page, not shown.
        pnICD10 = new QWidget(nowa);
        pnICD10->setObjectName("pnICD10");
        auto* w = new QHBoxLayout(pnICD10);
        w->setContentsMargins(0, 0, 0, 0);
        auto* b = new QToolButton(pnICD10);
        b->setObjectName("btnICD10");
        b->setText(QStringLiteral("..."));
        edICD10 = Pole("edICD10", pnICD10);
        btnICD10Usun = new QToolButton(pnICD10);
        btnICD10Usun->setObjectName("btnICD10Usun");
        btnICD10Usun->setText(QStringLiteral("X"));
        w->addWidget(b);
        w->addWidget(edICD10, 1);
        w->addWidget(btnICD10Usun);
        pnICD10->hide();
        connect(b, &QToolButton::clicked, this, [this] {
            FormOptions options;
            options.modal = true;
            options.masterForm = this;
            FormRef<TtrSeekICD10> look;
            if (!ExecuteForm(look, options) || !look)
                return;
            // The chosen row's code: the look-up clears its code edit when
            // it is left, and a choice in the tree or by name never fills it.
            const std::string kod = Trim(look->ResultText());
            if (!kod.empty()) {
                // Written to the document at once, because ZapiszEdycje does not collect the code
                // from the page. The clearing button below likewise empties both the document and
                // the box.
                FdmE_zgody->DokZgody_.PacICD10 = kod;
                edICD10->setText(Q(kod));
            }
            OdswiezStany();
        });
        connect(btnICD10Usun, &QToolButton::clicked, this, [this] {
            FdmE_zgody->DokZgody_.PacICD10.clear();
            edICD10->clear();
            OdswiezStany();
        });
        nl->addRow(pnICD10);
    }
    edRozpoznanie = Memo("edRozpoznanie", nowa, false);
    nl->addRow(QStringLiteral("Rozpoznanie"), edRozpoznanie);
    edOpisZabiegu = Memo("edOpisZabiegu", nowa, false);
    nl->addRow(QStringLiteral("Opis zabiegu"), edOpisZabiegu);
    edTrescZgody = Memo("edTrescZgody", nowa, false);
    nl->addRow(QStringLiteral("Treść zgody"), edTrescZgody);
    cbOswTyp = new QComboBox(nowa);
    cbOswTyp->setObjectName("cbOswTyp");
    // The item text itself is stored as OswTyp and later looked up with findText. If the wording
    // changes, documents that hold the old one fall back to the first item.
    cbOswTyp->addItems({QStringLiteral("JEDNOKROTNY"), QStringLiteral("WIELOKROTNY")});
    nl->addRow(QStringLiteral("Typ oświadczenia"), cbOswTyp);
    auto* tresci = new QTabWidget(nowa);
    tresci->setObjectName("pcTresci");
    const char* strony[3] = {"Zgoda na zabieg", "Brak zgody na zabieg", "Występowanie bólu"};
    const char* nazwy[3] = {"edOswTresc1", "edOswTresc2", "edOswTresc3"};
    // The index ties the tabs to the fields: 0, 1 and 2 go to OswTresc1, OswTresc2 and OswTresc3
    // in ZapiszEdycje and PokazEdycje, so the order of the names matters.
    for (int i = 0; i < 3; ++i) {
        edOswTresc[i] = Memo(nazwy[i], tresci, false);
        tresci->addTab(edOswTresc[i], QString::fromUtf8(strony[i]));
    }
    nl->addRow(QStringLiteral("Tresci oświadczenia"), tresci);
    {
        auto* w = new QHBoxLayout;
        w->addWidget(Przycisk(actZapamietajDokument, "btnZapamietajDokument", nowa));
        w->addWidget(Przycisk(actWyslijDokument, "btnWyslijDokument", nowa));
        nl->addRow(w);
    }
    pcStrony->addTab(nowa, QStringLiteral("Nowa zgoda"));

    // Page "Dane zgody z wykazu".
    auto* wykaz = new QWidget(pcStrony);
    auto* wl = new QFormLayout(wykaz);
    wTytul = Pole("wTytul", wykaz);
    wl->addRow(QStringLiteral("Tytuł"), wTytul);
    wWykonawca = Pole("wWykonawca", wykaz);
    wl->addRow(QStringLiteral("Wykonawca"), wWykonawca);
    wDataZabiegu = Pole("wDataZabiegu", wykaz);
    wl->addRow(QStringLiteral("Przewidywana data zabiegu"), wDataZabiegu);
    wRozpoznanie = Memo("wRozpoznanie", wykaz, true);
    wl->addRow(QStringLiteral("Rozpoznanie"), wRozpoznanie);
    wOpisZabiegu = Memo("wOpisZabiegu", wykaz, true);
    wl->addRow(QStringLiteral("Opis zabiegu"), wOpisZabiegu);
    wTrescZgody = Memo("wTrescZgody", wykaz, true);
    wl->addRow(QStringLiteral("Treść zgody"), wTrescZgody);
    wOswTyp = Pole("wOswTyp", wykaz);
    wl->addRow(QStringLiteral("Typ oświadczenia"), wOswTyp);
    auto* wtresci = new QTabWidget(wykaz);
    const char* wnazwy[3] = {"wOswTresc1", "wOswTresc2", "wOswTresc3"};
    for (int i = 0; i < 3; ++i) {
        wOswTresc[i] = Memo(wnazwy[i], wtresci, true);
        wtresci->addTab(wOswTresc[i], QString::fromUtf8(strony[i]));
    }
    wl->addRow(QStringLiteral("Tresci oświadczenia"), wtresci);
    {
        auto* w = new QHBoxLayout;
        const char* pola[3] = {"Jest zgoda", "Brak zgody", "Ból"};
        for (int i = 0; i < 3; ++i) {
            wWybrano[i] = new QCheckBox(QString::fromUtf8(pola[i]), wykaz);
            wWybrano[i]->setObjectName(QStringLiteral("wWybrano%1").arg(i + 1));
            wWybrano[i]->setEnabled(false);
            w->addWidget(wWybrano[i]);
        }
        wl->addRow(w);
    }
    {
        auto* w = new QHBoxLayout;
        w->addWidget(Przycisk(actPobierzStatus, "btnPobierzStatus", wykaz));
        w->addWidget(Przycisk(actPobierzDokument, "btnPobierzDokument", wykaz));
        wl->addRow(w);
    }
    pcStrony->addTab(wykaz, QStringLiteral("Dane zgody z wykazu"));
    pcStrony->setCurrentIndex(0);
    tresci->setCurrentIndex(0);

    // The typed title decides the template actions.
    connect(edTytul, &QLineEdit::textChanged, this, [this] {
        // PokazEdycje also changes this text while it fills the page. The flag holds back a
        // refresh halfway through; the callers of PokazEdycje refresh the states afterwards.
        if (!pokazywanie_)
            OdswiezStany();
    });
    FdmE_zgody->Zgody.AddDataObserver([this] {
        // Until the window is installed, changes of the list are ignored; Install itself calls
        // PokazWykazu once the list is open and the page is filled.
        if (Installed())
            PokazWykazu();
    });

    actPokazDokument->OnExecute = [this](TQelAction&) { PokazDokument(); };
    actZapamietajDokument->OnExecute = [this](TQelAction&) {
        if (Wywolaj([this] { FdmE_zgody->ZapamietajDokZgodyNaSwiadczenie(); }, false))
            InfoMessage("Zapamietano");
    };
    actWyslijDokument->OnExecute = [this](TQelAction&) {
        if (Wywolaj([this] { FdmE_zgody->WyslijDokZgodyNaSwiadczenie(); }, true))
            InfoMessage(FdmE_zgody->Wynik());
    };
    actPobierzStatus->OnExecute = [this](TQelAction&) {
        if (!Wywolaj([this] { FdmE_zgody->WyszukajDokZgodyNaSwiadczenie(); }, true))
            return;
        // A plain success, in whatever letter case, is left out and only the status is shown.
        // Another result text is put on a line above the status.
        const std::string wynik = UpperCase(FdmE_zgody->Wynik()) == "SUKCES" ? "" : FdmE_zgody->Wynik();
        InfoMessage(wynik + "\n" + "Aktualny status dokumentu zgody : " +
                    FdmE_zgody->Zgody.FieldByName("STATUS").AsString());
    };
    actPobierzDokument->OnExecute = [this](TQelAction&) {
        std::string dokument;
        if (!Wywolaj(
                [this, &dokument] {
                    // The whole sequence runs inside one Wywolaj, so an error while unpacking or
                    // while writing the row also ends in ZgodyAnuluj. Response() is unpacked
                    // straight after the call it belongs to. An empty document leaves the row
                    // untouched.
                    FdmE_zgody->PobierzDokZgodyNaSwiadczenie();
                    dokument = RozpakujOdpowiedz(FdmE_zgody->Response());
                    if (dokument.empty())
                        return;
                    TQelClientDataSet& z = FdmE_zgody->Zgody;
                    z.Edit();
                    // With this status StanyFormy no longer sets PODPISANA, so fetching is
                    // switched off for the row. The document goes to WYNIK, which PokazWykazu
                    // prefers to WNIOSEK when ETAP is 1.
                    z.FieldByName("STATUS").SetAsString("ODEBRANA");
                    z.FieldByName("WYNIK").SetAsString(dokument);
                    FdmE_zgody->ZgodyZapisz();
                },
                true))
            return;
        FDokumentZgody = dokument;
        if (dokument.empty()) {
            InfoMessage("Brak podpisanego dokumentu");
            return;
        }
        PokazWykazu();
        InfoMessage("Pobrano podpisany dokument zgody");
    };
    actPrzepiszDoNowego->OnExecute = [this](TQelAction&) {
        // The new document is filled from the request of the selected row, and PokazEdycje then
        // redraws the first page from it. Text typed there is not saved beforehand, so it is
        // replaced.
        PrzepiszDokumentZgody(FdmE_zgody->Zgody.FieldByName("WNIOSEK").AsString(), FdmE_zgody->DokZgody_);
        PokazEdycje();
        OdswiezStany();
        InfoMessage("Przepisano");
    };
    actUsunDokument->OnExecute = [this](TQelAction&) {
        if (!AskYesNo("Czy usunąć lokalny dokument zgody ?"))
            return;
        Wywolaj([this] { FdmE_zgody->ZgodyUsun(); }, false);
    };
    actDrukujDokument->OnExecute = [this](TQelAction&) {
        // The printout shows the module's document of the selected row
        // (WyslanyDokZgody), never the new one being typed.
        PokazWykazu();
        // The carrier is kept in members because the options hold only its raw pointer, while the
        // floating printout stays open after this handler returns. It is built at the first print
        // and used again.
        if (!nosnikDruku_) {
            modulDruku_ = std::make_unique<ModulNazwany<TdmE_zgody>>(FdmE_zgody.get());
            nosnikDruku_ = std::make_unique<TQelOpenDataObject>();
            nosnikDruku_->SetQelObject("dmE_zgody", modulDruku_.get());
        }
        FormOptions options;
        options.floating = true;
        options.masterForm = this;
        options.paramObject = nosnikDruku_.get();
        options.args = {Arg(std::string("SWM"))};
        ExecuteFormByName("TprnZgodyPacjenta", FprnZgodyPacjenta, options, "Drukuj dokument zgody");
    };
    actNowyDok->OnExecute = [this](TQelAction&) {
        // The check below reads the document, not the box, so the page is saved first. JESTTYTUL
        // only asks for a text that is not empty: a title of three spaces enables the action and
        // is stopped by the Trim test.
        ZapiszEdycje();
        if (Trim(FdmE_zgody->DokZgody_.Tytul).empty())
            throw Error("Brak tytułu dokumentu");
        if (!AskYesNo("Czy utworzyć nowy wzór dokumentu zgody ?"))
            return;
        std::int64_t klucz = 0;
        if (!Wywolaj([this, &klucz] { klucz = FdmE_zgody->SlownikZgodDopisz(); }, false))
            return;
        // Rebuilding the menu sets wzor_ to 0, so the new key is stored only afterwards and then
        // ticked. In the other order the new template would lose its selection at once.
        OdswiezMenuWzorow();
        wzor_ = klucz;
        ZaznaczWzor();
        OdswiezStany();
    };
    actAktualizujDok->OnExecute = [this](TQelAction&) {
        if (!AskYesNo("Czy zapamiętać nowy wzór dokumentu zgody na miejsce bieżącego ?"))
            return;
        // Copied because OdswiezMenuWzorow resets wzor_; the same key is put back after the
        // rebuild, so the updated template stays chosen.
        const std::int64_t klucz = wzor_;
        if (!Wywolaj([this, klucz] { FdmE_zgody->SlownikZgodAktualizuj(klucz); }, false))
            return;
        OdswiezMenuWzorow();
        wzor_ = klucz;
        ZaznaczWzor();
        OdswiezStany();
    };
    actDokUsun->OnExecute = [this](TQelAction&) {
        if (!AskYesNo("Czy usunąć bieżący wzór dokumentu zgody ?"))
            return;
        const std::int64_t klucz = wzor_;
        if (!Wywolaj([this, klucz] { FdmE_zgody->SlownikZgodUsun(klucz); }, false))
            return;
        // Here wzor_ is left at the 0 the rebuild gives it. The deleted template is no longer
        // chosen, and the actions that need WYBRANO go off.
        OdswiezMenuWzorow();
        OdswiezStany();
    };
    actWyborWykonawcy->OnExecute = [this](TQelAction&) {
        FormOptions options;
        options.modal = true;
        options.masterForm = this;
        FormRef<TskOsoby> look;
        if (!ExecuteForm(look, options) || SeekResultKey() <= 0)
            return;
        // The look-up returns only a key, so the person is read in a module of its own to learn
        // the group that WybranoPracownika needs.
        TdmOsoby osoby(System());
        osoby.SetKluczOsoby(SeekResultKey());
        WybranoPracownika(SeekResultKey(), osoby.Osoby.FieldByName("GRUPA").AsString());
    };
    connect(btnWykonawcaUsun, &QToolButton::clicked, this, [this] {
        DokZgody& d = FdmE_zgody->DokZgody_;
        // The five fields describe one person and are cleared together, so no identifier is left
        // behind without its owner. PracKlucz at 0 also hides this button in StanyFormy.
        d.PracKlucz = 0;
        d.PracDane.clear();
        d.PracRoot.clear();
        d.PracExt.clear();
        d.PracTyp.clear();
        edWykonawca->clear();
        OdswiezStany();
    });

    btnCancel->setVisible(false);
    acnCancel->setVisible(false);
    ActionList()->OnQelTestForm = [this](TQelActionList&) { StanyFormy(); };
    resize(900, 760);
}

TdlgZgodyPacNaSwiadMed::~TdlgZgodyPacNaSwiadMed()
{
    // The printout borrows the module: it goes first.
    ReleaseForm(FprnZgodyPacjenta);
    // The grid is a child widget and is deleted after the module's unique_ptr, so it is detached
    // from the module's table here.
    grdZgody->SetDataSet(nullptr);
}

void TdlgZgodyPacNaSwiadMed::Install()
{
    // This block runs once, at the first call. The part after it runs at each Install: it opens
    // the list again, starts a new document and reads the templates afresh.
    if (!Installed()) {
        FdmPacjenci = PacjenciZParametru(ParamObject);
        if (!FdmPacjenci)
            throw Error("Brak danych pacjenta");
        FdmE_zgody->dmPacjenci = PacjentModulu(*FdmPacjenci);
        TQelClientDataSet& p = FdmPacjenci->Pacjenci;
        lbPacjent->setText(Q(p.FieldByName("NazwImie").AsString()));
        const std::int64_t ubezpieczyciel = p.FieldByName("UBEZPIECZYCIEL").AsInteger();
        // Called in both cases: with insurance "B" and insurer key 512 it gets 512, with other
        // insurance or a key of 0 or less it gets 0.
        FdmOpiekun->SetKluczPacjenta(p.FieldByName("UBEZPIECZENIE").AsString() == "B" && ubezpieczyciel > 0
                                         ? ubezpieczyciel
                                         : 0);
        {
            // The guard has a scope of its own, so the hourglass ends with the account check. Only
            // the result 1 sets the IKP state that sending, status and fetching need; a result
            // below 1 is shown in red.
            ZajetyP1 z(*ActionList());
            FTestIPK = SprawdzKontoIKP(System(), KontekstP1Okien()(), UstawieniaZgodOkien()(), FdmE_zgody->dmPacjenci);
        }
        lIKP->setText(QString::fromUtf8(OpisKontaIKP(FTestIPK)));
        lIKP->setStyleSheet(FTestIPK < 1 ? QStringLiteral("color: red;") : QString());
        FormEnvironment* env = CurrentFormEnvironment();
        // The right is there only when the value is exactly "YES"; a missing environment or a
        // missing value counts as no right.
        FPrawaMemoPopUp = env && env->UserRightValue("ADMINISTRACYJNE", "MEMOPOPUP", 0) == std::optional<std::string>("YES");
        SetUserState("MEMOPOPUP", FPrawaMemoPopUp);
        // Without the right the template actions are not offered at all.
        for (TQelAction* a : {actNowyDok, actAktualizujDok, actDokUsun})
            a->setVisible(FPrawaMemoPopUp);
    }
    TdlgDialogs::Install();
    FdmE_zgody->ZgodyOtworz("S");
    try {
        FdmE_zgody->UtworzDokZgody();
    } catch (const Error& e) {
        // Without the P1 settings or the patient's identifiers the history
        // and the templates are still shown; sending says why it cannot.
        InfoMessage(e.what());
    }
    // Set outside the try, so the document carries the patient's key even when UtworzDokZgody has
    // raised.
    FdmE_zgody->DokZgody_.PacKlucz = FdmPacjenci->Pacjenci.FieldByName("KLUCZ").AsInteger();
    OdswiezMenuWzorow();
    PokazEdycje();
    PokazWykazu();
    OdswiezStany();
}

void TdlgZgodyPacNaSwiadMed::StanyFormy()
{
    TQelClientDataSet& z = FdmE_zgody->Zgody;
    const bool jest = Installed() && z.Active() && !z.IsEmpty();
    // Without a row the step is -1, which matches neither 0 (local) nor 1 (sent). The two states
    // below need step and status together: ETAP 1 with "PODPISANA" allows fetching, ETAP 0 with
    // "LOKALNA" allows deleting.
    const std::int64_t etap = jest ? z.FieldByName("ETAP").AsInteger() : -1;
    const std::string status = jest ? z.FieldByName("STATUS").AsString() : "";
    SetFormState("IKP", FTestIPK == 1);
    SetFormState("JESTDOKUMENT", jest);
    SetFormState("PODPISANA", jest && etap == 1 && status == "PODPISANA");
    SetFormState("LOKALNA", jest && etap == 0 && status == "LOKALNA");
    // Read from the box, because DokZgody_.Tytul gets the typed title only in ZapiszEdycje.
    SetFormState("JESTTYTUL", !edTytul->text().isEmpty());
    SetFormState("WYBRANO", wzor_ > 0);
    btnWykonawcaUsun->setVisible(FdmE_zgody->DokZgody_.PracKlucz > 0);
    btnICD10Usun->setVisible(!FdmE_zgody->DokZgody_.PacICD10.empty());
}

void TdlgZgodyPacNaSwiadMed::OdswiezStany() { ActionList()->UpdateFormState(true, false); }

bool TdlgZgodyPacNaSwiadMed::Wywolaj(const std::function<void()>& praca, bool p1)
{
    // The module works on DokZgody_ and not on the widgets, so the page is saved before the work
    // starts. The result is false once an error has been shown, and callers then just stop.
    ZapiszEdycje();
    std::string blad;
    try {
        // Declared inside the try, so the guard is gone before the handler and the message box,
        // whether the work ends normally or throws. With p1 false it stays null and no hourglass
        // appears.
        std::unique_ptr<ZajetyP1> z;
        if (p1)
            z = std::make_unique<ZajetyP1>(*ActionList());
        praca();
    } catch (const Error& e) {
        blad = e.what();
        // Drops a row edit that the failed work may have left open.
        FdmE_zgody->ZgodyAnuluj();
    }
    OdswiezStany();
    if (!blad.empty()) {
        InfoMessage(blad);
        return false;
    }
    return true;
}

void TdlgZgodyPacNaSwiadMed::ZapiszEdycje()
{
    DokZgody& d = FdmE_zgody->DokZgody_;
    d.Tytul = S(edTytul->text());
    // The lowest date, 01-01-1900, is the blank of this box and is stored as 0; another date is
    // stored as its day. The contractor and the ICD-10 code are not collected here, since their
    // handlers write them straight to the document.
    d.PacDataZabiegu = Czas(edDataZabiegu->date() == edDataZabiegu->minimumDate() ? QDate() : edDataZabiegu->date());
    d.PacRozpoznanie = S(edRozpoznanie->toPlainText());
    d.PacOpisZabiegu = S(edOpisZabiegu->toPlainText());
    d.PacTrescZgody = S(edTrescZgody->toPlainText());
    d.OswTyp = S(cbOswTyp->currentText());
    d.OswTresc1 = S(edOswTresc[0]->toPlainText());
    d.OswTresc2 = S(edOswTresc[1]->toPlainText());
    d.OswTresc3 = S(edOswTresc[2]->toPlainText());
}

void TdlgZgodyPacNaSwiadMed::PokazEdycje()
{
    const DokZgody& d = FdmE_zgody->DokZgody_;
    pokazywanie_ = true;
    edTytul->setText(Q(d.Tytul));
    edWykonawca->setText(d.PracKlucz > 0 ? Q(d.PracDane) : QString());
    edDataZabiegu->setDate(d.PacDataZabiegu > 0 ? Data(d.PacDataZabiegu) : edDataZabiegu->minimumDate());
    edICD10->setText(Q(d.PacICD10));
    edRozpoznanie->setPlainText(Q(d.PacRozpoznanie));
    edOpisZabiegu->setPlainText(Q(d.PacOpisZabiegu));
    edTrescZgody->setPlainText(Q(d.PacTrescZgody));
    // A type that is not in the list gives -1, and the first item, JEDNOKROTNY, is shown instead.
    const int typ = cbOswTyp->findText(Q(d.OswTyp));
    cbOswTyp->setCurrentIndex(typ < 0 ? 0 : typ);
    edOswTresc[0]->setPlainText(Q(d.OswTresc1));
    edOswTresc[1]->setPlainText(Q(d.OswTresc2));
    edOswTresc[2]->setPlainText(Q(d.OswTresc3));
    pokazywanie_ = false;
}

void TdlgZgodyPacNaSwiadMed::PokazWykazu()
{
    TQelClientDataSet& z = FdmE_zgody->Zgody;
    WyslanyDokZgody& w = FdmE_zgody->WyslanyDokZgody_;
    // Emptied first, so nothing of the previous row stays on the page when the list is empty or
    // the document lacks a field.
    w = {};
    if (z.Active() && !z.IsEmpty()) {
        const std::string wynik = z.FieldByName("WYNIK").AsString();
        // The signed document is shown when ETAP is 1 and WYNIK is filled; otherwise the request
        // is. A row with ETAP 1 and an empty WYNIK therefore still shows what was sent.
        PokazDokumentZgody(z.FieldByName("ETAP").AsInteger() == 1 && !wynik.empty() ? wynik
                                                                                      : z.FieldByName("WNIOSEK").AsString(),
                           w);
    }
    wTytul->setText(Q(w.Tytul));
    wWykonawca->setText(Q(w.PracDane));
    wDataZabiegu->setText(w.PacDataZabiegu > 0 ? Data(w.PacDataZabiegu).toString(QStringLiteral("dd-MM-yyyy")) : QString());
    wRozpoznanie->setPlainText(Q(w.PacRozpoznanie));
    wOpisZabiegu->setPlainText(Q(w.PacOpisZabiegu));
    wTrescZgody->setPlainText(Q(w.PacTrescZgody));
    wOswTyp->setText(Q(w.OswTyp));
    wOswTresc[0]->setPlainText(Q(w.OswTresc1));
    wOswTresc[1]->setPlainText(Q(w.OswTresc2));
    wOswTresc[2]->setPlainText(Q(w.OswTresc3));
    const bool wybrano[3] = {w.OswWybrano1, w.OswWybrano2, w.OswWybrano3};
    for (int i = 0; i < 3; ++i)
        wWybrano[i]->setChecked(wybrano[i]);
    // This method also runs from the list's observer, so the action states have to be worked out
    // again for the row now selected.
    ActionList()->UpdateFormState(true, false);
}

void TdlgZgodyPacNaSwiadMed::PokazDokument()
{
    TQelClientDataSet& z = FdmE_zgody->Zgody;
    if (!z.Active() || z.IsEmpty())
        return;
    const std::string wynik = z.FieldByName("WYNIK").AsString();
    // Shows the stored XML itself: WYNIK when there is one, otherwise the request. ETAP plays no
    // part in this choice.
    PokazTekstXML(wynik.empty() ? z.FieldByName("WNIOSEK").AsString() : wynik, true, "");
}

void TdlgZgodyPacNaSwiadMed::OdswiezMenuWzorow()
{
    const QList<QAction*> pozycje = PopupSlownika->actions();
    // The loop goes over a copy of the action list, so removing entries does not shift the
    // indexes. The first four entries are fixed and stay.
    for (int i = 4; i < pozycje.size(); ++i) {
        PopupSlownika->removeAction(pozycje[i]);
        // removeAction only takes the entry off the menu, so it is deleted as well. For that
        // reason WybierzWzor, which runs from an entry's own signal, must not call this method:
        // the entry would be destroyed while still emitting.
        delete pozycje[i];
    }
    wzor_ = 0;
    // Read again: in title order, with what was just added or changed.
    FdmE_zgody->SlownikZgodOtwarcie();
    TQelClientDataSet& s = FdmE_zgody->SlownikZgod;
    for (s.First(); !s.Eof(); s.Next()) {
        const std::int64_t klucz = s.FieldByName("KLUCZ").AsInteger();
        QAction* a = PopupSlownika->addAction(Q(s.FieldByName("TYTUL").AsString()));
        a->setCheckable(true);
        // The key is kept twice: as the entry's data, by which ZaznaczWzor finds the one to tick,
        // and as a copy in the handler, which therefore does not depend on the row the table
        // stands on later.
        a->setData(QVariant::fromValue<qlonglong>(klucz));
        connect(a, &QAction::triggered, this, [this, klucz] { WybierzWzor(klucz); });
    }
}

void TdlgZgodyPacNaSwiadMed::WybierzWzor(std::int64_t klucz)
{
    // PokazEdycje redraws the whole page from the document, so typed text is saved first;
    // otherwise whatever the template does not replace would be lost.
    ZapiszEdycje();
    FdmE_zgody->SlownikZgodPobierz(klucz);
    PokazEdycje();
    // Stored only after the template has been read, so an error there leaves the previous key in
    // place.
    wzor_ = klucz;
    ZaznaczWzor();
    OdswiezStany();
}

void TdlgZgodyPacNaSwiadMed::ZaznaczWzor()
{
    const QList<QAction*> pozycje = PopupSlownika->actions();
    // Qt flips the mark of a checkable entry when it is clicked, so choosing the ticked template
    // again would untick it. Setting the marks of all templates from wzor_ puts that right and
    // leaves at most the chosen key ticked.
    for (int i = 4; i < pozycje.size(); ++i)
        pozycje[i]->setChecked(pozycje[i]->data().toLongLong() == wzor_);
}

void TdlgZgodyPacNaSwiadMed::WybranoPracownika(std::int64_t klucz, const std::string& grupa)
{
    TP1_LekarzPiel lekarz(KontekstP1Okien()());
    lekarz.PobierzDane(klucz, grupa, false);
    // Stands before the first assignment, so if it raises, the contractor chosen earlier stays
    // whole.
    lekarz.WywalBledy();
    DokZgody& d = FdmE_zgody->DokZgody_;
    // The key that was passed in is the fallback: with Klucz() at 0 and klucz at 37 the document
    // gets 37. A positive PracKlucz is what makes PokazEdycje show the name and StanyFormy the
    // clearing button.
    d.PracKlucz = lekarz.Klucz() > 0 ? lekarz.Klucz() : klucz;
    // Trim removes the joining space when one of the names is empty.
    d.PracDane = Trim(lekarz.Nazwisko() + " " + lekarz.Imie());
    d.PracRoot = lekarz.Id_uzytkownika_root();
    d.PracExt = lekarz.Id_uzytkownika_ext();
    d.PracTyp = lekarz.Kod();
    edWykonawca->setText(Q(d.PracDane));
    OdswiezStany();
}

} // namespace qel::p1
