/*
 * Maintains sets of data forms: the forms in a set, the data fields of a form and the drawn layout
 * of its controls. The data module holds the rows, projekt_ the layout and inspektor_ the
 * properties of the selected control, and this form joins them through callbacks. A change in the
 * forms' dataset reaches ZmianaFormatki, which reloads the layout only when the current key
 * differs from wczytana_. Layout changes stay in projekt_ until ZapiszFormatke writes them as text
 * into OPIS. The edits of the form's row, of the field and of the layout are tracked separately,
 * and together they decide which actions are enabled.
 */
#include "fDefiniowanieFormatek.h"

#include "AdministratorForms.h"
#include "ProjektFormatki.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dFormatkiDanych.h"
#include "dSystem.h"
#include "fInspektorWlasnosci.h"
#include "sFormatki.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace qel {

namespace {

using R = TRodzajKontrolki;

const QString kFiltr = QStringLiteral("Pliki tekstowe (*.txt);;Wszystkie pliki (*.*)");

// The separator goes before each item but the first: "A" and "B" joined with ", " give "A, B". An
// empty list gives an empty string.
std::string Polacz(const std::vector<std::string>& linie, const char* separator)
{
    std::string out;
    for (std::size_t i = 0; i < linie.size(); ++i)
        out += (i ? separator : "") + linie[i];
    return out;
}

} // namespace

// Returns a reference to a stored function, so a caller can put another way of choosing the file
// in place of the dialog. Whatever stands here has to return an empty string for a cancelled
// choice.
std::function<std::string()>& TfrmDefiniowanieFormatek::WybierzPlikZapisu()
{
    static std::function<std::string()> f = [] {
        // The dialog's own question about overwriting is turned off, because ZapiszDoPliku asks
        // it.
        QString plik = QFileDialog::getSaveFileName(nullptr, QString(), QString(), kFiltr, nullptr,
                                                    QFileDialog::DontConfirmOverwrite);
        // A name without a dot gets the extension: "dane" becomes "dane.txt", while "dane.csv" is
        // kept. The test for an empty name keeps a cancelled dialog from turning into ".txt".
        if (!plik.isEmpty() && !plik.contains('.'))
            plik += QStringLiteral(".txt");
        return plik.toStdString();
    };
    return f;
}

// Replaceable in the same way as the chooser for saving; an empty string makes OdczytajZPliku stop
// without a change.
std::function<std::string()>& TfrmDefiniowanieFormatek::WybierzPlikOdczytu()
{
    static std::function<std::string()> f = [] {
        return QFileDialog::getOpenFileName(nullptr, QString(), QString(), kFiltr).toStdString();
    };
    return f;
}

TfrmDefiniowanieFormatek::TfrmDefiniowanieFormatek(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmDefiniowanieFormatek");
    setWindowTitle(QStringLiteral("Definiowanie formatek na dane"));
    // Has to come before dm_, which is built from the dereferenced pointer.
    if (!dmSystem())
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmFormatkiDanych>(*dmSystem());

    auto* podzial = new QSplitter(Qt::Horizontal, Client());
    auto* lewa = new QWidget(podzial);
    // This and ZbudujDane bind their widgets to the datasets of dm_, so the module must exist by
    // now.
    ZbudujLewaStrone(lewa);
    strony_ = new QTabWidget(podzial);
    strony_->setObjectName("Strony");
    strony_->addTab(ZbudujDane(), QStringLiteral("Dane ogólne i pola danych"));
    obszar_ = new TQelScrollBox(strony_);
    obszar_->setObjectName("ProjektWygladu");
    strony_->addTab(obszar_, QStringLiteral("Projekt wyglądu"));
    podzial->addWidget(lewa);
    podzial->addWidget(strony_);
    podzial->setStretchFactor(0, 1);
    podzial->setStretchFactor(1, 4);
    ClientLayout()->addWidget(podzial, 1);

    // The inspector takes a reference to the layout object, so projekt_ is created first.
    projekt_ = new TProjektFormatki(obszar_, *dm_);
    inspektor_ = new TfrmInspektorWlasnosci(*projekt_, this);
    projekt_->EdycjaPojecia = [this] { return Editing(dm_->Pojecia); };
    // While a field is being edited no control can be selected, but a null, which clears the
    // selection, still gets through. The inspector is moved only when it is hidden, so one already
    // open stays where the user put it.
    projekt_->GdyWybor = [this](QWidget* w) {
        if (w && Editing(dm_->Pojecia))
            return;
        if (w && !inspektor_->isVisible())
            inspektor_->move(mapToGlobal(QPoint(50, 50)));
        inspektor_->SetControl(w);
    };
    // A change in the layout raises no dataset event, so the inspector and the form states are
    // refreshed from here.
    projekt_->GdyZmiana = [this] {
        inspektor_->Odswiez();
        UpdateFormState();
    };
    // Deletion can be asked for from the layout and from the inspector; both end in the same
    // method, which guards against running twice.
    projekt_->GdyUsun = [this] { UsunKontrolke(); };
    inspektor_->GdyUsun = [this] { UsunKontrolke(); };

    // The inspector belongs to the layout page.
    connect(strony_, &QTabWidget::currentChanged, this, [this](int i) {
        // Index 1 is the layout page, the second one added above. Inserting a page before it would
        // need this number changed, and the setCurrentIndex calls too.
        if (i != 1)
            inspektor_->SetControl(nullptr);
    });
    // Comes after the pages and projekt_, because it looks up the group boxes by name and hands
    // the layout its menu.
    ZbudujAkcje();
    // Connected only now, when projekt_ and inspektor_ exist for the handler to use.
    obserwator_ = dm_->Formatki.AddDataObserver([this] { ZmianaFormatki(); });
    dm_->SetSynchronizacjaFormatekZestawu(true);
    dm_->SetSynchronizacjaPolFormatki(true);
    dm_->SetSynchronizacjaPojec(true);
    resize(1240, 700);
}

// The observer is removed first, so later changes in the dataset cannot call back into a form
// being destroyed. The two look-up forms are kept between uses and are released here. The
// inspector refers to projekt_, so it is deleted while the layout object still exists.
TfrmDefiniowanieFormatek::~TfrmDefiniowanieFormatek()
{
    if (dm_)
        dm_->Formatki.RemoveDataObserver(obserwator_);
    ReleaseForm(skFormatka_);
    ReleaseForm(skPolaDanych_);
    delete inspektor_;
    inspektor_ = nullptr;
}

void TfrmDefiniowanieFormatek::ZbudujLewaStrone(QWidget* strona)
{
    auto* uklad = new QVBoxLayout(strona);
    uklad->setContentsMargins(0, 0, 0, 0);
    auto* et = new QLabel(QStringLiteral("Zestaw"), strona);
    zestaw_ = new TQelComboBox(strona);
    zestaw_->setObjectName("cbZestaw");
    et->setBuddy(zestaw_);
    // The first entry has an empty key and an empty caption: choosing it means no set, which turns
    // JESTZESTAW off and with it the actions that need a set.
    std::vector<std::string> zestawy{"="};
    for (const std::string& l : LinieListyFormatek("ZestawyFormatek"))
        zestawy.push_back(l);
    zestaw_->SetLocalDictionary(zestawy);
    zestaw_->OnChange = [this](TQelComboBox&) { WybierzZestaw(); };
    uklad->addWidget(et);
    uklad->addWidget(zestaw_);
    formatki_ = new TQelDBGrid(strona);
    formatki_->setObjectName("grdFormatki");
    formatki_->SetColumns({{"IdentFormatki", "Ident", 90, true}, {"NazwaFormatki", "Nazwa formatki", 160, true}});
    formatki_->SetDataSet(&dm_->Zestawy);
    uklad->addWidget(formatki_, 1);
}

// Builds the page of general data. ZbudujAkcje finds the boxes pnlFormatka and pnlPojecie by these
// object names and uses the result without a test, so a renamed box would give it a null pointer.
QWidget* TfrmDefiniowanieFormatek::ZbudujDane()
{
    auto* strona = new QWidget;
    auto* uklad = new QVBoxLayout(strona);
    auto edycja = [](QWidget* rodzic, const char* nazwa, TQelClientDataSet& ds, const char* pole, int dlugosc) {
        auto* e = new TQelDBEdit(rodzic);
        e->setObjectName(nazwa);
        e->setMaxLength(dlugosc);
        e->SetDataSource(&ds, pole);
        return e;
    };
    auto lista = [](QWidget* rodzic, const char* nazwa, TQelClientDataSet& ds, const char* pole, const char* l) {
        auto* c = new TQelDBComboBox(rodzic);
        c->setObjectName(nazwa);
        c->SetLocalDictionary(LinieListyFormatek(l));
        c->SetDataSource(&ds, pole);
        return c;
    };

    auto* formatka = new QGroupBox(QStringLiteral("Formatka"), strona);
    formatka->setObjectName("pnlFormatka");
    auto* f = new QFormLayout(formatka);
    // Kept in a member because the action for a new form puts the focus here.
    identFormatki_ = edycja(formatka, "edIdentFormatki", dm_->Formatki, "IDENT", 10);
    f->addRow(QStringLiteral("Ident"), identFormatki_);
    f->addRow(QStringLiteral("Nazwa"), edycja(formatka, "edNazwaFormatki", dm_->Formatki, "NAZWA", 20));
    f->addRow(QStringLiteral("HTML"), edycja(formatka, "edHtml", dm_->Formatki, "HTML", 50));
    auto* zestawy = new TQelDBMemo(formatka);
    zestawy->setObjectName("mmNalezyDoZestawow");
    zestawy->SetDataSource(&dm_->Formatki, "NalezyDoZestawow");
    zestawy->setReadOnly(true);
    zestawy->setMaximumHeight(54);
    f->addRow(QStringLiteral("Należy do zestawów"), zestawy);

    auto* srodek = new QHBoxLayout;
    pola_ = new TQelDBGrid(strona);
    pola_->setObjectName("grdPola");
    pola_->SetColumns({{"NUMER", "Lp", 40, true}, {"IdentPojecia", "Ident", 90, true},
                       {"NazwaPojecia", "Nazwa", 200, true}});
    pola_->SetDataSet(&dm_->Pola);
    auto* pojecie = new QGroupBox(QStringLiteral("Opis pola danych"), strona);
    pojecie->setObjectName("pnlPojecie");
    auto* obok = new QHBoxLayout(pojecie);
    auto* p = new QFormLayout;
    obok->addLayout(p, 1);
    // Kept for the same reason, for the action that adds a new field.
    identPola_ = edycja(pojecie, "edIdentPola", dm_->Pojecia, "IDENT", 10);
    p->addRow(QStringLiteral("Ident"), identPola_);
    p->addRow(QStringLiteral("Nazwa"), edycja(pojecie, "edNazwaPola", dm_->Pojecia, "NAZWA", 40));
    p->addRow(QStringLiteral("Wartość"), lista(pojecie, "cbWartosc", dm_->Pojecia, "TYPWARTOSCI", "TypWartosci"));
    p->addRow(QStringLiteral("Grupa"), lista(pojecie, "cbGrupa", dm_->Pojecia, "GRUPA", "GrupyPojec"));
    p->addRow(QStringLiteral("Jednostka"), lista(pojecie, "cbJednostka", dm_->Pojecia, "JM", "JednostkiMiary"));
    p->addRow(QStringLiteral("Format"), edycja(pojecie, "edFormat", dm_->Pojecia, "FORMAT", 40));
    p->addRow(QStringLiteral("Import"), edycja(pojecie, "edImport", dm_->Pojecia, "IMPORT", 30));
    p->addRow(QStringLiteral("Domyślnie"), edycja(pojecie, "edDomyslne", dm_->Pojecia, "DOMYSLNE", 150));
    p->addRow(QStringLiteral("Sumować do"), edycja(pojecie, "edSumowacDo", dm_->Pojecia, "SUMOWAC_DO", 10));
    auto* zakladki = new QTabWidget(pojecie);
    zakladki->setObjectName("ZakladkiPola");
    auto* zakres = new TQelDBGrid(zakladki);
    zakres->setObjectName("grdZakres");
    zakres->SetColumns({{"Id", "Id", 80, true}, {"Wartosc", "Wartość", 220, true}});
    zakres->SetDataSet(&dm_->Zakres);
    zakladki->addTab(zakres, QStringLiteral("Zakres"));
    auto* punkty = new TQelDBGrid(zakladki);
    punkty->setObjectName("grdPunkty");
    punkty->SetColumns({{"Id", "Id", 80, true}, {"Punkty", "Punkty", 80, true}});
    punkty->SetDataSet(&dm_->Punkty);
    zakladki->addTab(punkty, QStringLiteral("Punkty"));
    auto* formatkiPola = new TQelDBMemo(zakladki);
    formatkiPola->setObjectName("mmNalezyDoFormatek");
    formatkiPola->SetDataSource(&dm_->Pojecia, "NalezyDoFormatek");
    formatkiPola->setReadOnly(true);
    zakladki->addTab(formatkiPola, QStringLiteral("Należy do formatek"));
    obok->addWidget(zakladki, 1);
    srodek->addWidget(pola_, 1);
    srodek->addWidget(pojecie, 3);

    uklad->addWidget(formatka);
    uklad->addLayout(srodek, 1);
    return strona;
}

// Creates the actions, then the buttons and menus that trigger them. The helpers akcja and panel
// add the [FORM] heading themselves, so the strings below hold state names only, one to a line,
// with an exclamation mark for a state that must be off. The names are set in
// ActionListQelTestForm, and a name changed there has to be changed here.
void TfrmDefiniowanieFormatek::ZbudujAkcje()
{
    auto akcja = [this](const char* nazwa, const QString& tytul, const char* stany, std::function<void()> run) {
        return AkcjaOkna(*this, nazwa, tytul, std::string("[FORM]\n") + stany, std::move(run));
    };
    // What may be edited when.
    auto panel = [this](const char* nazwa, const char* stany, const std::vector<QWidget*>& kontrolki, bool ro) {
        auto* a = new TQelAction(QString(), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(std::string("[FORM]\n") + stany);
        // ro is true for the two groups of data editors and false for the set's list and the grids
        // used for choosing a row.
        a->SetAlterReadOnly(ro);
        for (QWidget* w : kontrolki)
            a->LinkControl(w);
        return a;
    };
    // Another set or form must not be chosen during an edit, because the unsaved change belongs to
    // the current row.
    panel("actWyborFormatki", "!EDIT", {zestaw_, formatki_}, false);
    std::vector<QWidget*> formatka;
    // Picks the data editors by type, so an edit of this type added to the box later is locked
    // along with the others.
    for (QWidget* w : findChild<QGroupBox*>("pnlFormatka")->findChildren<QWidget*>())
        if (qobject_cast<TQelDBEdit*>(w))
            formatka.push_back(w);
    // Editing a field closes these editors, and actPanelPojecia closes the field's editors while
    // the form's row is edited, so the two rows are not in edit together.
    panel("actPanelFormatki", "JESTZESTAW\nJESTFORMATKA\n!EDYCJAPOLA", formatka, true);
    panel("actPolaFormatki", "!EDYCJAPOLA", {pola_}, false);
    std::vector<QWidget*> pojecie;
    for (QWidget* w : findChild<QGroupBox*>("pnlPojecie")->findChildren<QWidget*>())
        if (qobject_cast<TQelDBEdit*>(w) || qobject_cast<TQelDBComboBox*>(w) || qobject_cast<TQelDBGrid*>(w))
            pojecie.push_back(w);
    // Asks for EDYCJAFORMATKI and not EDIT to be off: a layout that is changed but not saved
    // leaves the field's editors open.
    panel("actPanelPojecia", "JESTZESTAW\nJESTFORMATKA\nPOJECIE\n!EDYCJAFORMATKI", pojecie, true);

    auto* nowaF = akcja("actNowaFormatka", QStringLiteral("Nowa"), "JESTZESTAW\n!EDIT", [this] {
        // The identifier's edit is on the first page, so that page has to be in front before the
        // edit can take the focus.
        strony_->setCurrentIndex(0);
        dm_->FormatkiAppend();
        identFormatki_->setFocus();
    });
    nowaF->setToolTip(QStringLiteral("Nowa formatka"));
    // Only a confirmed look-up with a key above 0 goes on. A form that already belongs to the set
    // is refused before anything is attached.
    auto* dolaczF = akcja("actDolaczFormatke", QStringLiteral("Dołącz"), "JESTZESTAW\n!EDIT", [this] {
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        if (!ExecuteForm(skFormatka_, o) || SeekResultKey() <= 0)
            return;
        const std::int64_t klucz = SeekResultKey();
        if (dm_->FormatkaWZestawie(klucz))
            throw Error("Formatka jest juz w zestawie");
        dm_->DolaczFormatkeZestawu(klucz);
    });
    dolaczF->setToolTip(QStringLiteral("Dołącz istniejącą formatkę do zestawu"));
    auto* zapiszF = akcja("actZapiszFormatke", QStringLiteral("&Zapisz"), "EDYCJAFORMY", [this] { ZapiszFormatke(); });
    zapiszF->setToolTip(QStringLiteral("&Zapisz zmiany formatki"));
    auto* anulujF = akcja("actAnulujFormatke", QStringLiteral("&Anuluj"), "EDYCJAFORMY", [this] { AnulujFormatke(); });
    anulujF->setToolTip(QStringLiteral("&Anuluj zmiany formatki"));
    auto* odlaczF = akcja("actOdlaczFormatke", QStringLiteral("Odłącz"), "JESTZESTAW\nJESTFORMATKA\n!EDIT", [this] {
        if (AskYesNo("Czy odłączyć formatkę od zestawu ?"))
            dm_->UsunFormatkeZestawu();
    });
    odlaczF->setToolTip(QStringLiteral("Odłącz formatkę od zestawu"));
    // INNEZESTAWY blocks the deletion while another set still uses the form; then it can only be
    // detached. The second question is asked only after a yes to the first.
    auto* usunF = akcja("actUsunFormatke", QStringLiteral("Usuń"), "JESTZESTAW\nJESTFORMATKA\n!EDIT\n!INNEZESTAWY", [this] {
        if (!AskYesNo("Czy odłączyć formatkę od zestawu i usunąć z systemu ?") ||
            !AskYesNo("Czy na pewno usunąć formatkę z systemu ?"))
            return;
        dm_->FormatkiUsun();
    });
    usunF->setToolTip(QStringLiteral("Usuń formatkę"));

    auto* noweP = akcja("actNowePole", QStringLiteral("&Nowe"), "JESTZESTAW\nJESTFORMATKA\n!EDIT", [this] {
        strony_->setCurrentIndex(0);
        dm_->PojeciaAppend();
        identPola_->setFocus();
    });
    noweP->setToolTip(QStringLiteral("&Nowe pole danych"));
    // Works like attaching a form to a set, with the duplicate looked for among the fields of the
    // current form.
    auto* dolaczP = akcja("actDolaczPole", QStringLiteral("Dołącz"), "JESTZESTAW\nJESTFORMATKA\n!EDIT", [this] {
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        if (!ExecuteForm(skPolaDanych_, o) || SeekResultKey() <= 0)
            return;
        const std::int64_t klucz = SeekResultKey();
        if (dm_->PoleWFormatce(klucz))
            throw Error("Pole jest juz dołączone do formatki");
        dm_->DolaczPojecieFormatki(klucz);
        // The layout keeps its own descriptors of the fields, so they are read again to include
        // the one just attached.
        projekt_->CzytajPojecia(dm_->BiezacaFormatka());
    });
    dolaczP->setToolTip(QStringLiteral("Dołącz istniejące pole do formatki"));
    auto* zapiszP = akcja("actZapiszPole", QStringLiteral("&Zapisz"), "JESTZESTAW\nJESTFORMATKA\nEDYCJAPOLA",
                          [this] { ZapiszPole(); });
    zapiszP->setToolTip(QStringLiteral("&Zapisz zmiany pola"));
    auto* anulujP = akcja("actAnulujPole", QStringLiteral("&Anuluj"), "JESTZESTAW\nJESTFORMATKA\nEDYCJAPOLA",
                          [this] { dm_->PojeciaAnuluj(); });
    anulujP->setToolTip(QStringLiteral("&Anuluj zmiany pola"));
    auto* odlaczP = akcja("actOdlaczPole", QStringLiteral("Odłącz"), "JESTZESTAW\nJESTFORMATKA\nJESTPOLE\n!EDIT",
                          [this] { OdlaczPole(false); });
    odlaczP->setToolTip(QStringLiteral("Odłącz pole od formatki"));
    // INNEFORMATKI plays the same part for a field: one used by another form can be detached here
    // but not deleted.
    auto* usunP = akcja("actUsunPole", QStringLiteral("Usuń"), "JESTZESTAW\nJESTFORMATKA\nJESTPOLE\n!EDIT\n!INNEFORMATKI",
                        [this] { OdlaczPole(true); });
    usunP->setToolTip(QStringLiteral("Usuń pole danych"));

    // One row for each kind of control that can be added; the loop below turns the rows into
    // actions. A further kind needs a row here and support for it in TProjektFormatki.
    struct Nowa {
        const char* nazwa;
        const char* tytul;
        R rodzaj;
    } const nowe[] = {
        {"actEtykieta", "Nowa etykieta", R::Etykieta},       {"actPoleEdycyjne", "Nowe pole edycyjne", R::PoleEdycyjne},
        {"actListaWyboru", "Nowa lista wyboru", R::ListaWyboru}, {"actPrzelacznik", "Nowy przełącznik", R::Przelacznik},
        {"actWskaznik", "Nowy wskaznik", R::Wskaznik},       {"actPoleDaty", "Nowe pole daty", R::PoleDaty},
        {"actUwagi", "Nowe pole uwag", R::Uwagi},
    };
    std::vector<TQelAction*> akcjeNowych;
    for (const Nowa& n : nowe) {
        // Copied so that the action's function holds the value itself: the table is a local array,
        // gone once this method returns.
        const R rodzaj = n.rodzaj;
        // Needs only that no field is in edit, so several controls can be added one after another
        // to a layout not yet saved.
        akcjeNowych.push_back(akcja(n.nazwa, QString::fromUtf8(n.tytul), "JESTZESTAW\nJESTFORMATKA\n!EDYCJAPOLA",
                                    [this, rodzaj] { NowaKontrolka(rodzaj); }));
    }
    auto* doPliku = akcja("actZapiszDoPliku", QStringLiteral("Zapisz do pliku tekstowego"),
                          "JESTZESTAW\nJESTFORMATKA\n!EDIT", [this] { ZapiszDoPliku(); });
    auto* zPliku = akcja("actOdczytajZPliku", QStringLiteral("Odczytaj z pliku tekstowego"),
                         "JESTZESTAW\nJESTFORMATKA\n!EDIT", [this] { OdczytajZPliku(); });
    // The range is remembered as the text of ZAKRES in a member of this form, not on the system
    // clipboard. A separate flag marks it as present, so an empty range can be copied and pasted
    // too.
    auto* kopiuj = akcja("actKopiujZakres", QStringLiteral("Kopiuj zakres wartości pola"),
                         "!EDIT\nJESTZESTAW\nJESTFORMATKA\nJESTPOLE", [this] {
                             pamiecZakresu_ = FieldText(dm_->Pojecia, "ZAKRES");
                             jestPamiec_ = true;
                         });
    // Pasting is limited to a field whose value type is W, the condition behind POLEWYBORU. It
    // only changes the row in edit; the user still has to save or cancel it.
    auto* wklej = akcja("actWklejZakres", QStringLiteral("Wklej zakres wartości pola"),
                        "POLEWYBORU\nPAMIECZAKRESU\nJESTZESTAW\nJESTFORMATKA\nJESTPOLE\n!EDYCJAFORMY", [this] {
                            // Edit is called only from the browse state. A field already in edit
                            // or insert takes the text among its other unsaved changes.
                            if (dm_->Pojecia.State() == TDataSetState::dsBrowse)
                                dm_->Pojecia.Edit();
                            dm_->Pojecia.FieldByName("ZAKRES").SetAsString(pamiecZakresu_);
                        });
    // Closing is disabled during any of the three edits, the same condition on which CheckClose
    // throws.
    actKoniec->SetActionStates("[FORM]\n!EDIT");

    // The button groups "Formatka" and "Pole danych".
    auto grupa = [this](const QString& tytul, const char* nazwa, const std::vector<TQelAction*>& akcje, int miejsce) {
        auto* g = new QGroupBox(tytul, this);
        g->setObjectName(nazwa);
        auto* l = new QHBoxLayout(g);
        l->setContentsMargins(4, 0, 4, 0);
        for (TQelAction* a : akcje) {
            auto* b = new QPushButton(a->text(), g);
            // Drops the first three letters of the action's name: actNowaFormatka gives
            // btNowaFormatka. Action names passed here therefore have to begin with act.
            b->setObjectName(QStringLiteral("bt") + a->objectName().mid(3));
            b->setToolTip(a->toolTip());
            a->LinkControl(b);
            connect(b, &QPushButton::clicked, a, &QAction::trigger);
            l->addWidget(b);
        }
        ButtonLayout()->insertWidget(miejsce, g);
    };
    // Positions 0 and 1 put the two groups at the front of the button row, in this order.
    grupa(QStringLiteral("Formatka"), "grpFormatka", {nowaF, dolaczF, zapiszF, anulujF, odlaczF, usunF}, 0);
    grupa(QStringLiteral("Pole danych"), "grpPoleDanych", {noweP, dolaczP, zapiszP, anulujP, odlaczP, usunP}, 1);

    // The form's menu and the design area's menu.
    auto* menu = new QMenu(this);
    for (TQelAction* a : {nowaF, dolaczF, zapiszF, anulujF, odlaczF, usunF})
        AddActionMenuItem(menu, a, a->toolTip());
    menu->addSeparator();
    for (TQelAction* a : {noweP, dolaczP, zapiszP, anulujP, odlaczP, usunP})
        AddActionMenuItem(menu, a, a->toolTip());
    menu->addSeparator();
    AddActionMenuItem(menu, kopiuj, kopiuj->text());
    AddActionMenuItem(menu, wklej, wklej->text());
    // Both grids share one menu. Each connection captures its own grid, so the position is mapped
    // from the one that was clicked.
    for (QWidget* w : {static_cast<QWidget*>(pola_), static_cast<QWidget*>(formatki_)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, menu,
                [w, menu](const QPoint& p) { menu->popup(w->mapToGlobal(p)); });
    }
    auto* menuProjektu = new QMenu(this);
    menuProjektu->setObjectName("menuProjektu");
    for (TQelAction* a : akcjeNowych)
        AddActionMenuItem(menuProjektu, a, a->text());
    menuProjektu->addSeparator();
    AddActionMenuItem(menuProjektu, doPliku, doPliku->text());
    AddActionMenuItem(menuProjektu, zPliku, zPliku->text());
    menuProjektu->addSeparator();
    for (TQelAction* a : {nowaF, zapiszF, anulujF})
        AddActionMenuItem(menuProjektu, a, a->toolTip());
    for (TQelAction* a : {noweP, zapiszP, anulujP})
        AddActionMenuItem(menuProjektu, a, a->toolTip());
    // Handed over last, when the menu is complete; the layout shows it, this form owns it.
    projekt_->MenuStrony = menuProjektu;
}

void TfrmDefiniowanieFormatek::Install()
{
    TqelEditForm::Install();
    // The set given by the main window, else the first one.
    std::string zestaw;
    // An argument that is not a string is ignored, since get_if then gives a null pointer, and the
    // first set of the list is taken.
    if (!Arguments().empty())
        if (const auto* s = std::get_if<std::string>(&Arguments()[0]))
            zestaw = *s;
    if (zestaw.empty()) {
        const std::vector<std::string> lista = LinieListyFormatek("ZestawyFormatek");
        // The key is the part before the equals sign: a line "A=Opis" gives "A". A line without
        // the sign is taken whole, as find then returns npos.
        if (!lista.empty())
            zestaw = lista.front().substr(0, lista.front().find('='));
    }
    zestaw_->SetValue(zestaw);
    // Called directly, so loading the set does not depend on SetValue raising OnChange.
    WybierzZestaw();
}

// Loads the forms of the chosen set. It does nothing during any of the three edits, as clearing
// the layout would lose unsaved work.
void TfrmDefiniowanieFormatek::WybierzZestaw()
{
    if (Editing(dm_->Formatki) || Editing(dm_->Pojecia) || projekt_->Zmieniony())
        return;
    projekt_->Wyczysc();
    // The value -1 is neither a key nor the 0 used for no form, so the next ZmianaFormatki reloads
    // in every case: also when the new set opens on the form loaded before, or holds none at all.
    wczytana_ = -1;
    dm_->SetZestaw(zestaw_->GetValue());
    ZmianaFormatki();
    UpdateFormState();
}

// Called on any change of the forms' dataset, so it compares keys to tell a new row from a change
// within the row. With form 7 loaded, typing a new name keeps the key 7 and the unsaved layout
// survives; moving to form 9 loads the layout of form 9.
void TfrmDefiniowanieFormatek::ZmianaFormatki()
{
    // During saving and import the dataset changes while wczytana_ is out of date, so a reload
    // then could overwrite the layout. Both methods bring it up to date themselves at the end.
    if (zapis_ || !projekt_)
        return;
    const std::int64_t klucz = dm_->Formatki.Active() && !dm_->Formatki.IsEmpty() ? FieldInt(dm_->Formatki, "KLUCZ")
                                                                                  : 0;
    if (klucz == wczytana_)
        return;
    // Set before loading, so that a further notification for the same row ends at the comparison
    // above.
    wczytana_ = klucz;
    WczytajProjekt();
}

// Without a current form an empty text and key 0 are loaded, which leaves an empty layout. The
// changed flag is reset afterwards, because filling the layout is not an edit by the user.
void TfrmDefiniowanieFormatek::WczytajProjekt()
{
    const bool wczytywana = dm_->Formatki.Active() && !dm_->Formatki.IsEmpty();
    projekt_->Wczytaj(wczytywana ? FieldText(dm_->Formatki, "OPIS") : std::string(),
                      wczytywana ? FieldInt(dm_->Formatki, "KLUCZ") : 0);
    projekt_->SetZmieniony(false);
}

// Derives the named states from the datasets and the layout. Being run at each refresh, it also
// removes a control left for deletion and hides the inspector once a field goes into edit.
void TfrmDefiniowanieFormatek::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    // The states can be asked for while the constructor is still working, before both objects
    // exist.
    if (!dm_ || !projekt_)
        return;
    if (doUsuniecia_) {
        projekt_->Usun(doUsuniecia_);
        // Cleared at once, so the next refresh does not delete the same control again.
        doUsuniecia_ = nullptr;
    }
    TQelClientDataSet &f = dm_->Formatki, &pl = dm_->Pola, &pj = dm_->Pojecia;
    const bool edycjaFormatki = Editing(f), edycjaPola = Editing(pj), wyglad = projekt_->Zmieniony();
    if (edycjaPola && inspektor_->isVisible())
        inspektor_->SetControl(nullptr);
    SetFormState("JESTZESTAW", !dm_->Zestaw().empty());
    SetFormState("JESTFORMATKA", Biezacy(f));
    SetFormState("JESTPOLE", Biezacy(pl));
    SetFormState("POJECIE", Biezacy(pj));
    SetFormState("EDYCJAFORMATKI", edycjaFormatki);
    SetFormState("EDYCJAPOLA", edycjaPola);
    SetFormState("EDYCJAWYGLADU", wyglad);
    // Joins the row and the layout. After only a control was moved, EDYCJAFORMATKI is off, while
    // EDYCJAWYGLADU, EDYCJAFORMY and EDIT are on: the form can be saved or cancelled though its
    // row is not in edit.
    SetFormState("EDYCJAFORMY", edycjaFormatki || wyglad);
    SetFormState("EDIT", edycjaFormatki || edycjaPola || wyglad);
    SetFormState("NOWAFORMATKA", f.State() == TDataSetState::dsInsert);
    SetFormState("NOWEPOLE", pj.State() == TDataSetState::dsInsert);
    // The module is asked only about a row in browse state; for one in edit or insert the state is
    // simply off. The order of the conditions also keeps FieldInt from reading a missing row.
    SetFormState("INNEZESTAWY", Biezacy(f) && f.State() == TDataSetState::dsBrowse &&
                                    dm_->InneZestawy(FieldInt(f, "KLUCZ")));
    SetFormState("INNEFORMATKI", Biezacy(pj) && pj.State() == TDataSetState::dsBrowse &&
                                     dm_->InneFormatki(FieldInt(pj, "KLUCZ")));
    SetFormState("POLEWYBORU", Biezacy(pj) && TrimmedText(pj, "TYPWARTOSCI") == "W");
    SetFormState("PAMIECZAKRESU", jestPamiec_);
}

// Throws while the row, the field or the layout has unsaved changes. The pointers are tested
// first, so a form without its objects can still be closed.
void TfrmDefiniowanieFormatek::CheckClose()
{
    if (dm_ && projekt_ && (Editing(dm_->Formatki) || Editing(dm_->Pojecia) || projekt_->Zmieniony()))
        throw Error("Dane w trakcie edycji");
    TqelEditForm::CheckClose();
}

// Gives 0 when there is no current field, so callers can treat the result as a key only when it is
// above 0.
std::int64_t TfrmDefiniowanieFormatek::BiezacePojecie() const
{
    return Biezacy(dm_->Pojecia) ? FieldInt(dm_->Pojecia, "KLUCZ") : 0;
}

void TfrmDefiniowanieFormatek::NowaKontrolka(TRodzajKontrolki rodzaj)
{
    // The layout page is brought to the front first, so the user sees the control being added.
    strony_->setCurrentIndex(1);
    projekt_->Nowa(rodzaj);
}

// Takes the inspector's control first and the layout's selection when the inspector has none.
// usuwanie_ stops a second request that arrives while the question is still open.
void TfrmDefiniowanieFormatek::UsunKontrolke()
{
    QWidget* w = inspektor_->Control() ? inspektor_->Control() : projekt_->Wybrana();
    if (usuwanie_ || !w || Editing(dm_->Pojecia))
        return;
    usuwanie_ = true;
    try {
        if (AskYesNo("Czy usunąć z projektu obiekt : " + projekt_->Tytul(w))) {
            // The inspector lets go of the control before it is removed, or it would be left with
            // a pointer to a deleted widget.
            inspektor_->SetControl(nullptr);
            projekt_->Usun(w);
        }
    } catch (...) {
        // Reset after an exception too, otherwise no control could be deleted until the form is
        // opened again.
        usuwanie_ = false;
        throw;
    }
    usuwanie_ = false;
    UpdateFormState();
}

// Saves the row and the layout in one step. zapis_ holds back ZmianaFormatki meanwhile, so
// notifications from the dataset cannot reload the old layout over the new one.
void TfrmDefiniowanieFormatek::ZapiszFormatke()
{
    const bool wyglad = projekt_->Zmieniony();
    const std::int64_t klucz = dm_->BiezacaFormatka();
    zapis_ = true;
    try {
        if (wyglad) {
            // With only the layout changed the row is still in browse state and has to be put into
            // edit before OPIS can be set.
            if (dm_->Formatki.State() == TDataSetState::dsBrowse)
                dm_->Formatki.Edit();
            dm_->Formatki.FieldByName("OPIS").SetAsString(projekt_->Tekst());
        }
        dm_->FormatkiZapisz();
    } catch (...) {
        zapis_ = false;
        throw;
    }
    zapis_ = false;
    // Cleared only after the save went through: when FormatkiZapisz throws, the layout stays
    // marked as changed and can be saved again.
    if (wyglad)
        projekt_->SetZmieniony(false);
    // The layout on screen belongs to the key read before saving. If the same form is still
    // current nothing is reloaded; if saving left another row current, the call below loads that
    // one.
    wczytana_ = klucz;
    ZmianaFormatki();
}

// Drops the changes of the row and of the layout. The layout is loaded again only when it was
// changed or when the current form is no longer the loaded one, as after cancelling a new form.
// Cancelling just a changed name leaves it alone.
void TfrmDefiniowanieFormatek::AnulujFormatke()
{
    // Read before FormatkiAnuluj, whose notification may reload the layout and so reset the flag.
    const bool wyglad = projekt_->Zmieniony();
    dm_->FormatkiAnuluj();
    if (wyglad || dm_->BiezacaFormatka() != wczytana_) {
        wczytana_ = dm_->Formatki.Active() && !dm_->Formatki.IsEmpty() ? FieldInt(dm_->Formatki, "KLUCZ") : 0;
        WczytajProjekt();
    }
}

void TfrmDefiniowanieFormatek::ZapiszPole()
{
    const std::int64_t klucz = BiezacePojecie();
    dm_->PojeciaZapisz();
    // The descriptors and the controls bound to the concept follow it.
    projekt_->CzytajPojecia(dm_->BiezacaFormatka());
    // Comes after the descriptors are read again, so the bound controls are described by the saved
    // values.
    projekt_->OpiszPowiazane(klucz);
}

// Detaches the current field from the form or, with usun, also deletes it from the system. The key
// comes from the form's list of fields, and without a current field nothing happens.
void TfrmDefiniowanieFormatek::OdlaczPole(bool usun)
{
    const std::int64_t klucz = Biezacy(dm_->Pola) ? FieldInt(dm_->Pola, "POJECIE") : 0;
    if (klucz <= 0)
        return;
    // A field with controls bound to it in the layout is refused before any question; the controls
    // have to be removed first.
    if (!projekt_->WykazPol(klucz).empty())
        throw Error("Do pola podłączone są kontrolki edycyjne");
    if (!usun) {
        if (AskYesNo("Czy odłączyć pole od formatki ?"))
            dm_->UsunPojecieFormatki();
    } else if (AskYesNo("Czy odłączyć pole od formatki i usunąć z systemu ?")) {
        // The deletion works on the current row of Pojecia, which need not be the field selected
        // in Pola. When the keys differ, the right one is opened first, so that no other field is
        // deleted.
        if (!Biezacy(dm_->Pojecia) || FieldInt(dm_->Pojecia, "KLUCZ") != klucz)
            dm_->OtworzPojecie(klucz);
        dm_->PojeciaUsun();
    }
    projekt_->CzytajPojecia(dm_->BiezacaFormatka());
}

void TfrmDefiniowanieFormatek::ZapiszDoPliku()
{
    // The first pair of parentheses fetches the stored function, the second one calls it.
    const std::string plik = WybierzPlikZapisu()();
    if (plik.empty())
        return;
    std::error_code ec;
    // This form of exists reports an error through ec and returns false instead of throwing, so a
    // failed check goes on to the writing without a question.
    if (std::filesystem::exists(plik, ec) &&
        !AskYesNo("Podany plik już istnieje, czy zapisać dane na jego miejsce ?"))
        return;
    // The layout's text is taken from projekt_ and passed on separately from the rows that the
    // module already holds.
    dm_->ZapiszDoPliku(plik, projekt_->Tekst());
}

// Replaces the current form's definition with the one in the file. The question comes before the
// choice of file, and a refusal or a cancelled choice changes nothing.
void TfrmDefiniowanieFormatek::OdczytajZPliku()
{
    if (!AskYesNo("Czy odczytać nową definicję formatki na miejsce istniejącej ?"))
        return;
    const std::string plik = WybierzPlikOdczytu()();
    if (plik.empty())
        return;
    // Loading replaces the controls, so the inspector must not keep one of the old ones.
    inspektor_->SetControl(nullptr);
    // Importing changes the datasets. The flag keeps ZmianaFormatki from loading a layout halfway
    // through, and it is reset on both ways out.
    zapis_ = true;
    TWynikImportu wynik;
    try {
        wynik = dm_->OdczytajZPliku(plik);
    } catch (...) {
        zapis_ = false;
        throw;
    }
    zapis_ = false;
    // Set by hand to the current form, so a later notification finds the same key and does not
    // load the layout a second time.
    wczytana_ = dm_->BiezacaFormatka();
    projekt_->Wczytaj(wynik.uklad, wczytana_);
    projekt_->SetZmieniony(false);
    // Mismatched value types do not stop the import; the fields concerned are listed once the
    // layout has been loaded.
    if (!wynik.niezgodnosci.empty())
        InfoMessage("UWAGA : Wystąpiły niezgodności typów wartości dla pól\n\r\n\r" +
                    Polacz(wynik.niezgodnosci, "\n\r"));
}

// Registers the form and the two look-ups for attaching a form or a field. Each name is checked
// first, so a repeated call registers nothing twice.
void ZarejestrujDefiniowanieFormatek()
{
    if (!FormFactoryRegistered("TfrmDefiniowanieFormatek"))
        RegisterFormFactory("TfrmDefiniowanieFormatek", [] { return new TfrmDefiniowanieFormatek(); });
    if (!FormFactoryRegistered("TskFormatka"))
        RegisterFormFactory("TskFormatka", [] { return new TskFormatka(); });
    if (!FormFactoryRegistered("TskPolaDanych"))
        RegisterFormFactory("TskPolaDanych", [] { return new TskPolaDanych(); });
}

} // namespace qel
