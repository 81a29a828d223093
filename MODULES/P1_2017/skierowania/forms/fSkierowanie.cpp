/*
 * Builds and runs the form for an outgoing referral kept as an order, and holds the helpers that
 * show or save a P1 document. The constructor only creates controls and collects binding
 * functions; Install creates the P1 exchange and obj_, the object that does the P1 work, and then
 * runs the bindings against the order module's datasets. Each P1 operation has the same steps: ask
 * and exchange with P1 before the transaction, write the answer inside it, refresh and report
 * after commit. The answer waits in oczekujace_ between these steps. Which actions are open
 * follows from the states set in ActionListQelTestForm.
 */
#include "fSkierowanie.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMemoPrompts.h"
#include "QelMenuItems.h"
#include "QelMessageLines.h"
#include "QelNiedostepne.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelContentKinds.h"
#include "QelUserInteraction.h"
#include "StanySkierowania.h"
#include "StanyZlecenia.h"
#include "WymianaSkierowania.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "dZlecenia.h"
#include "oDaneWizyty.h"
#include "oVovarevared.h"
#include "dRuchPrzychodni.h"
#include "GrupaZakladuFormatki.h"
#include "oSkierowanie.h"
#include "rPodstawaPrzyjecia.h"
#include "sProcedury.h"
#include "tSeekICD10.h"
#include "tXML.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>

namespace qel {

namespace {

// One factory for the whole program, held in a function-local static so that it exists from its
// first use, whatever the order of static initialisation. The setter and the getter below both
// work on this object, and Install tests it before calling it.
FabrykaWymianySkierowan& Fabryka()
{
    static FabrykaWymianySkierowan f;
    return f;
}

// Start of the prompt addresses that actPodpMemo copies; AdresPodpowiedziZlecenia gives each one
// its address on the order side.
constexpr const char* kPrefiksPodpowiedzi = "RUCHPRZYCHODNI.DANE.REHABILITACJA";

// Swaps the first segment of a prompt address for ZLECENIA and keeps the rest:
// "RUCHPRZYCHODNI.DANE.REHABILITACJA.REHOKOLICA1" becomes
// "ZLECENIA.DANE.REHABILITACJA.REHOKOLICA1", which is the address the rehabilitation memos below
// are given. An address without a dot gives an empty string.
std::string AdresPodpowiedziZlecenia(const std::string& adres)
{
    const std::size_t kropka = adres.find('.');
    return kropka == std::string::npos ? std::string() : "ZLECENIA." + adres.substr(kropka + 1);
}

} // namespace

// Only a TobjPrzychodni visit has a row to read the diagnosis from; other visits give nullptr, so
// callers must test the result. The pointer leads into the visit's own data module and must not
// outlive it.
TQelClientDataSet* WierszRozpoznania(TobjDaneWizyty& wizyta)
{
    if (auto* p = dynamic_cast<TobjPrzychodni*>(&wizyta))
        return &p->dmRuchPrzychodni().RuchPrzychodni;
    return nullptr;
}

// An empty result covers both a visit without such a row and a row without a diagnosis; Install
// then leaves the order's own field alone.
std::string RozpoznanieWizyty(TobjDaneWizyty& wizyta)
{
    TQelClientDataSet* w = WierszRozpoznania(wizyta);
    return w ? TrimmedTextIfPresent(*w, "CHOROBAZAS1") : std::string();
}

void UstawFabrykeWymianySkierowan(FabrykaWymianySkierowan fabryka) { Fabryka() = std::move(fabryka); }
FabrykaWymianySkierowan& FabrykaWymianySkierowanProgramu() { return Fabryka(); }

// --- the document views --------------------------------------------------------------------

WidokDokumentuP1::~WidokDokumentuP1() { Usun(); }

// Called from the destructor too, so removal uses the error_code overload, which reports a failure
// through ec instead of throwing. The path is forgotten even if the file could not be deleted, and
// a second call does nothing.
void WidokDokumentuP1::Usun()
{
    if (plik_.empty())
        return;
    std::error_code ec;
    std::filesystem::remove(plik_, ec);
    plik_.clear();
}

// Writes the document, transformed to HTML, to a temporary file that this object owns until the
// next Zapisz, Usun or its destruction. At most one path is remembered, so each new view replaces
// the one before.
std::string WidokDokumentuP1::Zapisz(const std::string& dokument, const std::string& arkusz)
{
    // The transformation comes before Usun: if it throws, the previously written file and its path
    // stay as they were.
    const std::string html = PrzeksztalcXML(dokument, arkusz);
    Usun();
    TQelProgram* program = TQelProgram::Current();
    // The name is the program's temporary name, or the working folder when no program object
    // exists, followed by an underscore, nazwa_ and ".html". With nazwa_ "SkierowanieZP1" the file
    // name ends in "_SkierowanieZP1.html".
    const std::string plik =
        (program ? program->TempFileName() : DocumentsWorkingFolder() + nazwa_) + "_" + nazwa_ + ".html";
    std::ofstream out(plik, std::ios::binary | std::ios::trunc);
    if (!out)
        throw Error("Nie można zapisać pliku " + plik);
    out << html;
    out.close();
    // Replaces the file's permissions with read and write for the owner alone, as the page holds a
    // patient's referral.
    std::filesystem::permissions(plik, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Remembered last, once the file is complete; from here on Usun will delete it.
    plik_ = plik;
    return plik_;
}

// Convenience form for callers without a system module at hand: it takes the current one and
// passes it to the overload that does the reading. Without a module it throws instead of returning
// an empty stylesheet.
std::string TransformataP1()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return TransformataP1(*system);
}

// Two ways of viewing one document with the same stylesheet. Inside the program the XML and the
// stylesheet are handed over directly and no file is made; for the browser an HTML file is written
// through widok.
void PokazDokumentP1(const std::string& dokument, bool wPrzegladarce, WidokDokumentuP1& widok)
{
    const std::string arkusz = TransformataP1();
    if (!wPrzegladarce) {
        PokazXMLZArkuszemStylu(dokument, arkusz);
        return;
    }
    // The browser reads the file after this function has returned, so the file belongs to the
    // caller's widok and not to a local object that would delete it on return.
    const std::string plik = widok.Zapisz(dokument, arkusz);
    // QUrl builds the file address, so spaces and national letters in the path are handled as a
    // URL needs them.
    const std::string adres = QUrl::fromLocalFile(QString::fromStdString(plik)).toString().toStdString();
    // The opener is a replaceable function. When none is set, the file is still written but
    // nothing is opened.
    if (auto& otworz = OtworzStroneWPrzegladarce(); otworz)
        otworz(adres);
}

// Saves the XML text itself, with no stylesheet applied. Closing the dialog without a choice is
// not an error: the method returns and writes nothing.
void ZapiszDokumentP1DoPliku(QWidget* parent, const std::string& dokument)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setNameFilters({QStringLiteral("Pliki XML (*.xml)"), QStringLiteral("Wszystkie pliki (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Binary mode keeps the bytes as they are in the document; text mode would change line ends on
    // Windows. An existing file is overwritten.
    std::ofstream out(dialog.selectedFiles().front().toStdString(), std::ios::binary | std::ios::trunc);
    if (!out)
        throw Error("Nie można zapisać pliku");
    out << dokument;
}

// --- the form ------------------------------------------------------------------------------

struct TfrmSkierowanie::Oczekujace {
    // What P1 answered, carried from BeforeTransaction to InsideTransaction and then to
    // AfterCommit or AfterRollback. Each of these is a separate closure, so the answer cannot be a
    // local variable. The status read and the cancellation share wynik, while sending and recovery
    // have members of their own.
    TobjSkierowanie::Wysylka wysylka;
    TobjSkierowanie::PoBledzie poBledzie;
    WynikP1 wynik;
};

// Builds the pages, actions, buttons and menu without touching data: the order module and obj_ are
// not used here, only captured through this. The closures made below therefore run after Install.
TfrmSkierowanie::TfrmSkierowanie(QWidget* parent)
    : TfrmZleceniaTemplate(parent), oczekujace_(std::make_unique<Oczekujace>())
{
    setObjectName("frmSkierowanie");
    setWindowTitle(QStringLiteral("Skierowanie na zewnątrz"));
    Strony->setTabText(Strony->indexOf(StronaOpisu), QStringLiteral("Opis skierowania"));
    UkryjNaKiedy();
    UkryjWykZaklad();
    UkryjDoKogo();

    // The three makers below create a control and queue a function that binds it. The function
    // gets a dataset to attach to, or nullptr to detach, in which case the field name is emptied
    // as well. Control and field name are captured by value because the functions outlive the
    // constructor.
    auto memo = [](QWidget* rodzic, const char* nazwa, const std::string& pole, std::vector<std::function<void(TQelClientDataSet*)>>& w) {
        auto* m = new TQelDBMemo(rodzic);
        m->setObjectName(nazwa);
        m->setMaximumHeight(70);
        // Default prompt address, for instance "ZLECENIA.DANE.SKIEROWANIE.SPC_CEL" for Spc_cel.
        // The rehabilitation memos replace it after creation.
        m->PopupDataAdress = "ZLECENIA.DANE.SKIEROWANIE." + UpperCase(pole);
        w.push_back([m, pole](TQelClientDataSet* ds) { m->SetDataSource(ds, ds ? pole : ""); });
        return m;
    };
    auto edit = [](QWidget* rodzic, const char* nazwa, const std::string& pole, std::vector<std::function<void(TQelClientDataSet*)>>& w, bool tylkoOdczyt = false) {
        auto* e = new TQelDBEdit(rodzic);
        e->setObjectName(nazwa);
        e->setReadOnly(tylkoOdczyt);
        if (tylkoOdczyt)
            e->SetLockable(false);
        w.push_back([e, pole](TQelClientDataSet* ds) { e->SetDataSource(ds, ds ? pole : ""); });
        return e;
    };
    auto combo = [](QWidget* rodzic, const char* nazwa, const std::string& pole, std::vector<std::function<void(TQelClientDataSet*)>>& w) {
        auto* c = new TQelDBComboBox(rodzic);
        c->setObjectName(nazwa);
        w.push_back([c, pole](TQelClientDataSet* ds) { c->SetDataSource(ds, ds ? pole : ""); });
        return c;
    };
    // Bindings of the order row (wZlecenia), of its memo record (wMemo) and
    // of its P1 history (wHistorii), made at the first install.
    auto* wZlecenia = &wZlecenia_;
    auto* wMemo = &wMemo_;
    auto* wHistorii = &wHistorii_;

    // "Opis skierowania"
    edProcedura = new TQelDBButtonedEdit(PanelOpisu);
    edProcedura->setObjectName("edProcedura");
    // The field stores a procedure key while the user sees its description, so typing is closed;
    // the value changes through the left button (choose) and the right one (clear).
    edProcedura->setReadOnly(true);
    UkladOpisu->addRow(QStringLiteral("Procedura (ICD-9)"), edProcedura);
    edRozpoznanie = new TQelDBButtonedEdit(PanelOpisu);
    edRozpoznanie->setObjectName("edRozpoznanie");
    // Seven characters, the same limit to which WybierzRozpoznanie cuts a code chosen from the
    // tree.
    edRozpoznanie->setMaxLength(7);
    UkladOpisu->addRow(QStringLiteral("Rozpoznanie (ICD-10)"), edRozpoznanie);
    auto* wewnetrzne = new TQelDBCheckBox(PanelOpisu);
    wewnetrzne->setObjectName("chWewnetrzne");
    wewnetrzne->SetCaption("Wysyłaj tylko powyższe rozpoznanie (bez rozpoznań z danych pobytowych)");
    UkladOpisu->addRow(QString(), wewnetrzne);
    // These controls are bound in a function of their own, since the two button edits need a
    // stored field and a description field, and the makers above pass one field name.
    wZlecenia->push_back([this, wewnetrzne](TQelClientDataSet* ds) {
        edProcedura->SetDataField(ds, ds ? "PROCEDURA" : "", ds ? "OpisProcedury" : "");
        edRozpoznanie->SetDataField(ds, ds ? "CHOROBA" : "", ds ? "OpisChoroby" : "");
        wewnetrzne->SetDataSource(ds, ds ? "WEWNETRZNE" : "");
    });
    for (const char* pole : {"OpisP1", "OpisStatusuP1", "OpisRodzajuP1", "P1_PIN_opis"})
        UkladOpisu->addRow(QString(), edit(PanelOpisu, (std::string("ed") + pole).c_str(), pole, *wZlecenia, true));
    rmkPodstawaPrzyjecia = new TrmkPodstawaPrzyjecia(StronaOpisu);
    rmkPodstawaPrzyjecia->setObjectName("rmkPodstawaPrzyjecia");
    StronaOpisu->layout()->addWidget(rmkPodstawaPrzyjecia);
    edRozpoznanie->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WybierzRozpoznanie(); }); };
    // Writing an empty Variant clears the field; ActionListQelTestForm shows this button only when
    // there is a diagnosis to clear.
    edRozpoznanie->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] { edRozpoznanie->WriteData(Variant(), {}); });
    };
    edProcedura->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WybierzProcedure(); }); };
    edProcedura->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] { edProcedura->WriteData(Variant(), {}); });
    };

    // Each page is inserted just before StronaUwag, so the pages stand in the order in which they
    // are created and the notes page stays behind them.
    auto strona = [this](const char* nazwa, const QString& tytul) {
        auto* s = new QWidget(Strony);
        s->setObjectName(nazwa);
        auto* f = new QFormLayout(s);
        Strony->insertTab(Strony->indexOf(StronaUwag), s, tytul);
        return std::make_pair(s, f);
    };
    // Pages whose editing follows the order's state; they are linked to actSkCanEdit further down.
    // The P1 page is not added, because its show button and its history must work on an order that
    // can no longer be edited.
    std::vector<QWidget*> stronyEdycji;
    {
        auto [s, f] = strona("tsSpecjalista", QStringLiteral("Do specjalisty"));
        auto* rodzaj = combo(s, "cbSpcRodzaj", "Spc_rodzaj", *wMemo);
        rodzaj->setEditable(true);
        rodzaj->SetLocalDictionary({"Proszę o objęcie leczeniem w poradni specjalistycznej.",
                                    "Proszę o udzielenie konsultacji specjalistycznej."});
        f->addRow(QStringLiteral("Rodzaj porady"), rodzaj);
        auto* poradnia = combo(s, "cbSpcPoradnia", "Spc_poradnia_kod", *wMemo);
        poradnia->SetDictionary("PoradnieSpecjalistyczne");
        f->addRow(QStringLiteral("Do poradni"), poradnia);
        auto* pilnosc = combo(s, "cbSpcPilnosc", "Spc_pilnosc", *wMemo);
        // Both sides of each pair are the same text, so what is stored is exactly what is shown,
        // the exclamation mark included.
        pilnosc->SetLocalDictionary({"RUTYNOWE=RUTYNOWE", "PILNE!=PILNE!"});
        f->addRow(QStringLiteral("Pilność"), pilnosc);
        f->addRow(QStringLiteral("Cel porady"), memo(s, "mmSpcCel", "Spc_cel", *wMemo));
        f->addRow(QStringLiteral("Badania dotychczas wykonane"), memo(s, "mmSpcWykonano", "Spc_wykonano", *wMemo));
        stronyEdycji.push_back(s);
    }
    {
        auto [s, f] = strona("tsBadanie", QStringLiteral("Na badanie / zabieg / rehabilitację"));
        f->addRow(QStringLiteral("Rodzaj badania / zabiegu / rehabilitacji"), memo(s, "mmDgnRodzaj", "Dgn_rodzaj", *wMemo));
        auto* pracownia = combo(s, "cbDgnPoradnia", "Dgn_poradnia_kod", *wMemo);
        pracownia->SetDictionary("PracownieDiagnostyczneZabiegowe");
        f->addRow(QStringLiteral("Pracownia / zakład"), pracownia);
        auto* pilnosc = combo(s, "cbDgnPilnosc", "Dgn_pilnosc", *wMemo);
        pilnosc->SetLocalDictionary({"RUTYNOWE=RUTYNOWE", "PILNE!=PILNE!"});
        f->addRow(QStringLiteral("Pilność"), pilnosc);
        f->addRow(QStringLiteral("Cel badania / zabiegu / rehabilitacji"), memo(s, "mmDgnCel", "Dgn_cel", *wMemo));
        f->addRow(QStringLiteral("Badania dotychczas wykonane"), memo(s, "mmDgnWykonano", "Dgn_wykonano", *wMemo));
        stronyEdycji.push_back(s);
    }
    {
        auto* s = new QWidget(Strony);
        s->setObjectName("tsRehabilitacja");
        auto* g = new QGridLayout(s);
        const char* naglowki[] = {"Rodzaj zabiegów", "Ilość powtórzeń/ czas zabiegu", "Parametry", "Okolica ciała"};
        for (int k = 0; k < 4; ++k)
            g->addWidget(new QLabel(QString::fromUtf8(naglowki[k]), s), 0, k);
        // Five treatment rows. Field and control names count from 1 (RehRodzaj1 to RehRodzaj5) and
        // so do the grid rows, as row 0 holds the headings; the RehRodzaj array counts from 0,
        // hence i - 1.
        for (int i = 1; i <= 5; ++i) {
            const std::string n = std::to_string(i);
            auto* rodzaj = combo(s, ("cbRehRodzaj" + n).c_str(), "RehRodzaj" + n, *wMemo);
            rodzaj->setEditable(true);
            RehRodzaj[i - 1] = rodzaj;
            g->addWidget(rodzaj, i, 0);
            g->addWidget(edit(s, ("edRehIlosc" + n).c_str(), "RehIlosc" + n, *wMemo), i, 1);
            auto* par = memo(s, ("mmRehParametry" + n).c_str(), "RehParametry" + n, *wMemo);
            // Replaces the SKIEROWANIE address set by the maker with a REHABILITACJA one, so that
            // these memos use the prompts that actPodpMemo copies.
            par->PopupDataAdress = "ZLECENIA.DANE.REHABILITACJA.REHPARAMETRY" + n;
            g->addWidget(par, i, 2);
            auto* okolica = memo(s, ("mmRehOkolica" + n).c_str(), "RehOkolica" + n, *wMemo);
            okolica->PopupDataAdress = "ZLECENIA.DANE.REHABILITACJA.REHOKOLICA" + n;
            g->addWidget(okolica, i, 3);
        }
        Strony->insertTab(Strony->indexOf(StronaUwag), s, QStringLiteral("Dane rehabilitacji"));
        stronyEdycji.push_back(s);
    }
    {
        auto [s, f] = strona("tsSzpital", QStringLiteral("Do szpitala"));
        f->addRow(QStringLiteral("Nazwa szpitala"), edit(s, "edSzpNazwa", "Szp_nazwa", *wMemo));
        f->addRow(QStringLiteral("Adres"), edit(s, "edSzpAdres", "Szp_adres", *wMemo));
        auto* oddzial = combo(s, "cbSzpOddzial", "Szp_oddzial_kod", *wMemo);
        oddzial->SetDictionary("OddzialySzpitalne");
        f->addRow(QStringLiteral("Oddział"), oddzial);
        f->addRow(QStringLiteral("Uzg.termin przyj."), edit(s, "edSzpPrzyjecie", "Szp_przyjecie", *wMemo));
        f->addRow(QStringLiteral("Opis"), memo(s, "mmSzpOpis", "Szp_opis", *wMemo));
        auto* pilnosc = combo(s, "cbSzpPilnosc", "Szp_pilnosc", *wMemo);
        pilnosc->SetLocalDictionary({"RUTYNOWE=RUTYNOWE", "PILNE!=PILNE!"});
        f->addRow(QStringLiteral("Pilność"), pilnosc);
        stronyEdycji.push_back(s);
    }
    {
        auto* s = new QWidget(Strony);
        s->setObjectName("tsP1");
        auto* v = new QVBoxLayout(s);
        auto* podzial = new QSplitter(Qt::Vertical, s);
        auto* grid = new TQelDBGrid(podzial);
        grid->setObjectName("grdSkierowaniaP1");
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->SetColumns({{"DATA", "Data"}, {"NAZWIMIE_WYSTAWCY", "Kto"}, {"OpisOperacji", "Działanie"},
                          {"STATUS", "Status w P1"}});
        // The grid takes a whole dataset and not a field, so it queues its own binding. The two
        // memos below it are bound to the same history dataset and so show the comments and the
        // messages of the row selected in the grid.
        wHistorii->push_back([grid](TQelClientDataSet* ds) { grid->SetDataSet(ds); });
        auto* dol = new QWidget(podzial);
        auto* f = new QFormLayout(dol);
        auto* kom = memo(dol, "mmKomentarze", "KOMENTARZE", *wHistorii);
        kom->setReadOnly(true);
        f->addRow(QStringLiteral("Komentarze"), kom);
        auto* wer = memo(dol, "mmWeryfikacja", "WERYFIKACJA", *wHistorii);
        wer->setReadOnly(true);
        f->addRow(QStringLiteral("Ostrzeżenia i błędy z P1"), wer);
        // The same order fields as on the description page, bound a second time so that they can
        // be seen beside the history.
        f->addRow(QString(), edit(dol, "edP1Opis", "OpisP1", *wZlecenia, true));
        f->addRow(QString(), edit(dol, "edP1Status", "OpisStatusuP1", *wZlecenia, true));
        f->addRow(QStringLiteral("Kod dostępu"), edit(dol, "edKodDostepu", "P1_KOD_DOSTEPU", *wZlecenia, true));
        f->addRow(QStringLiteral("Klucz dostępu"), edit(dol, "edKlucz", "P1_KLUCZ", *wZlecenia, true));
        f->addRow(QStringLiteral("PIN"), edit(dol, "edPin", "P1_PIN", *wZlecenia, true));
        chWPrzegladarce = new QCheckBox(QStringLiteral("W przeglądarce"), dol);
        chWPrzegladarce->setObjectName("chWPrzegladarce");
        chWPrzegladarce->setChecked(true);
        auto* pokaz = new QPushButton(QStringLiteral("Pokaż dokument"), dol);
        pokaz->setObjectName("btPokazDokument");
        auto* wiersz = new QHBoxLayout;
        wiersz->addWidget(chWPrzegladarce);
        wiersz->addWidget(pokaz);
        wiersz->addStretch(1);
        f->addRow(wiersz);
        lblCertyfikat = new QLabel(dol);
        lblCertyfikat->setObjectName("lblCertyfikat");
        f->addRow(QStringLiteral("Certyfikat ważny do"), lblCertyfikat);
        podzial->addWidget(grid);
        podzial->addWidget(dol);
        v->addWidget(podzial, 1);
        Strony->insertTab(Strony->indexOf(StronaUwag), s, QStringLiteral("Komunikacja z systemem P1"));
        actP1_PokazDokument = new TQelAction(QStringLiteral("Pokaż dokument"), ActionList());
        actP1_PokazDokument->setObjectName("actP1_PokazDokument");
        actP1_PokazDokument->SetActionStates(akcje_skierowania::kDokument);
        // The document and the check box are read at the moment of execution, so the view follows
        // the latest Install and the user's current choice.
        actP1_PokazDokument->OnExecute = [this](TQelAction&) {
            PokazDokumentP1(Dokument(), chWPrzegladarce->isChecked(), widok_);
        };
        // The button triggers the action instead of calling the view itself, so a disabled action
        // stops the click too.
        connect(pokaz, &QPushButton::clicked, this, [this] { actP1_PokazDokument->trigger(); });
        actP1_PokazDokument->LinkControl(pokaz);
    }

    // An action without a caption or a handler of its own: it exists to tie the four editing pages
    // to the kCanEdit states, so one rule opens and closes them together.
    actSkCanEdit = new TQelAction(QString(), ActionList());
    actSkCanEdit->setObjectName("actSkCanEdit");
    actSkCanEdit->SetActionStates(akcje_skierowania::kCanEdit);
    actSkCanEdit->SetAlterReadOnly(true);
    for (QWidget* s : stronyEdycji)
        actSkCanEdit->LinkControl(s);
    actCanEdit->SetActionStates(akcje_skierowania::kCanEdit);
    actUsun->SetActionStates(akcje_skierowania::kUsun);
    // The question depends on a user setting, and without a program object nothing is asked.
    // SilentAbort on "no" ends the action before anything is discarded.
    actAnuluj->BeforeExecute = [](TQelAction&) {
        TQelProgram* program = TQelProgram::Current();
        const bool pytaj = program && program->UserPotwAnuluj();
        if (pytaj && !AskYesNo("Czy anulować zmiany danych ?"))
            throw SilentAbort();
    };
    actDrukuj->setText(QStringLiteral("&Drukuj"));

    // The last argument is the kind of referral passed to WyslijDoP1 and also decides the button's
    // position.
    DodajWysylke(actP1_specjalistyka, "actP1_specjalistyka", "Wyślij do P1 - skierowanie do specjalisty",
                 "Specjalistyka", "SPC");
    DodajWysylke(actP1_diagnostyka, "actP1_diagnostyka", "Wyślij do P1 - skierowanie na badanie diagnostyczne",
                 "Diagnostyka", "DGN");
    DodajWysylke(actP1_zabieg, "actP1_zabieg", "Wyślij do P1 - skierowanie na zabieg", "Zuzuzed", "ZBG");
    DodajWysylke(actP1_rehabilitacja, "actP1_rehabilitacja", "Wyślij do P1 - skierowanie na rehabilitację",
                 "Rehabilitacja", "REH");
    DodajWysylke(actP1_szpital, "actP1_szpital", "Wyślij do P1 - skierowanie do szpitala", "Szpital", "SZP");
    // Sending again passes an empty kind to WyslijDoP1, as the user names none here.
    DodajWysylke(actP1_ponowneWyslanie, "actP1_ponowneWyslanie", "Ponów wysłanie skierowania do systemu P1",
                 "Ponów wysłanie", "");
    // DodajWysylke has just given this action the states of a first sending; they are replaced
    // here, so this line must stay after the call.
    actP1_ponowneWyslanie->SetActionStates(akcje_skierowania::kPonowneWyslanie);

    actP1_PoBledzie = new TQelDBAction(QStringLiteral("Odczyt danych skierowania po błędzie wysyłki"), ActionList());
    actP1_PoBledzie->setObjectName("actP1_PoBledzie");
    actP1_PoBledzie->SetActionStates(akcje_skierowania::kPoBledzie);
    // The exchange with P1 runs before the transaction opens, so no database transaction waits for
    // the network. A refusal or an exception here means that InsideTransaction has nothing to
    // write.
    actP1_PoBledzie->BeforeTransaction = [this](TQelDBAction&) {
        if (!AskYesNo(kPytaniePoBledzie))
            throw SilentAbort();
        oczekujace_->poBledzie = obj_->OdczytPoBledzie();
    };
    // Only the database write is done here, from the answer already received. If it fails, the
    // transaction can be rolled back without asking P1 again inside it.
    actP1_PoBledzie->InsideTransaction = [this](TQelDBAction&) { obj_->ZapiszPoBledzie(oczekujace_->poBledzie); };
    actP1_PoBledzie->AfterCommit = [this](TQelDBAction&) {
        UpdateFormState();
        InfoMessageLines(TobjSkierowanie::KomunikatPoBledzie(oczekujace_->poBledzie));
    };

    actP1_odczytSkierowania = new TQelDBAction(QStringLiteral("Pobierz dane o aktualnym statusie skierowania"), ActionList());
    actP1_odczytSkierowania->setObjectName("actP1_odczytSkierowania");
    actP1_odczytSkierowania->SetActionStates(akcje_skierowania::kOdczytStatusu);
    // Same course as the recovery above; the answer goes to wynik, which the next two closures
    // read.
    actP1_odczytSkierowania->BeforeTransaction = [this](TQelDBAction&) {
        if (!AskYesNo(kPytanieOdczytuStatusu))
            throw SilentAbort();
        oczekujace_->wynik = obj_->OdczytStatusu();
    };
    actP1_odczytSkierowania->InsideTransaction = [this](TQelDBAction&) { obj_->ZapiszStatus(oczekujace_->wynik); };
    actP1_odczytSkierowania->AfterCommit = [this](TQelDBAction&) {
        UpdateFormState();
        InfoMessageLines(TobjSkierowanie::KomunikatStatusu(oczekujace_->wynik));
    };

    actP1_anulowanie = new TQelDBAction(QStringLiteral("Anuluj skierowanie w P1"), ActionList());
    actP1_anulowanie->setObjectName("actP1_anulowanie");
    actP1_anulowanie->SetActionStates(akcje_skierowania::kAnulowanie);
    // The cancellation takes effect in P1 first and is written to the order afterwards, so the
    // local row shows only what P1 has answered.
    actP1_anulowanie->BeforeTransaction = [this](TQelDBAction&) {
        if (!AskYesNo(kPytanieAnulowania))
            throw SilentAbort();
        oczekujace_->wynik = obj_->AnulowanieWP1();
    };
    actP1_anulowanie->InsideTransaction = [this](TQelDBAction&) { obj_->ZapiszAnulowanie(oczekujace_->wynik); };
    actP1_anulowanie->AfterCommit = [this](TQelDBAction&) {
        UpdateFormState();
        InfoMessageLines(TobjSkierowanie::KomunikatAnulowania(oczekujace_->wynik));
    };

    actP1_SkierowanieDoPliku = new TQelAction(QStringLiteral("Zapisz skierowanie do pliku"), ActionList());
    actP1_SkierowanieDoPliku->setObjectName("actP1_SkierowanieDoPliku");
    actP1_SkierowanieDoPliku->SetActionStates(akcje_skierowania::kDokument);
    // Saves the same text that the view action shows, both taken from Dokument().
    actP1_SkierowanieDoPliku->OnExecute = [this](TQelAction&) { ZapiszDokumentP1DoPliku(this, Dokument()); };

    actPodpMemo = new TQelDBAction(QStringLiteral("Kopiuj podpowiedzi do pól memo z danych dozodorów"), ActionList());
    actPodpMemo->setObjectName("actPodpMemo");
    // This action talks to no outside service: the step before the transaction is just the
    // question, and the copying is done wholly inside.
    actPodpMemo->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy kopiować podpowiedzi pól memo z danych dla dozodorów ?"))
            throw SilentAbort();
    };
    actPodpMemo->InsideTransaction = [](TQelDBAction&) {
        // Only this kind of store can copy prompts. With another store, or none, the cast gives
        // nullptr and the exception ends the operation before anything is copied.
        auto* store = dynamic_cast<ProviderMemoPromptStore*>(CurrentMemoPromptStore());
        if (!store)
            throw Error("Brak podpowiedzi pól memo w systemie");
        // The second argument is the function that maps each source address to its target.
        store->CopyPromptTexts(kPrefiksPodpowiedzi, AdresPodpowiedziZlecenia);
    };
    actPodpMemo->AfterCommit = [](TQelDBAction&) { InfoMessage("Podpowiedzi skopiowano"); };

    // Positions 10 to 12 place these buttons after the sending buttons, which take 4 to 8.
    auto* po = DodajPrzycisk(actP1_PoBledzie, "btPoBledzie", 10);
    po->setText(QStringLiteral("Po błędzie"));
    auto* odczyt = DodajPrzycisk(actP1_odczytSkierowania, "btOdczytStatusu", 11);
    odczyt->setText(QStringLiteral("Odczyt statusu"));
    auto* anuluj = DodajPrzycisk(actP1_anulowanie, "btAnulowanieP1", 12);
    anuluj->setText(QStringLiteral("Anuluj"));

    MenuP1 = new QMenu(this);
    MenuP1->setObjectName("pmP1");
    // The menu holds the same action objects as the buttons, so enabling and captions follow
    // without extra code. The initializer list names the common base type because the list mixes
    // TQelAction and TQelDBAction.
    for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{
             actP1_specjalistyka, actP1_diagnostyka, actP1_zabieg, actP1_rehabilitacja, actP1_szpital,
             actP1_ponowneWyslanie, actP1_PoBledzie, actP1_odczytSkierowania, actP1_anulowanie,
             actP1_PokazDokument, actP1_SkierowanieDoPliku, actPodpMemo})
        MenuP1->addAction(a);
    // Qt emits customContextMenuRequested only under this policy. The signal gives a point in the
    // form's coordinates, while popup needs screen coordinates, hence mapToGlobal.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { MenuP1->popup(mapToGlobal(at)); });

    // The bindings follow the order module once it is known.
    wiazaniaZlecenia_ = [this](TdmZlecenia* dm) {
        for (auto& w : wZlecenia_)
            w(dm ? &dm->Zlecenia : nullptr);
        for (auto& w : wMemo_)
            w(dm ? &dm->ZleceniaMemo : nullptr);
        for (auto& w : wHistorii_)
            w(dm ? &dm->Skierowania_P1 : nullptr);
    };
    // Copies the treatment type into the memo record as soon as the text changes, whether it was
    // typed or picked. i is captured by value, as the handler runs long after the loop has ended.
    for (int i = 0; i < 5; ++i)
        connect(RehRodzaj[i], &QComboBox::currentTextChanged, this, [this, i](const QString& tekst) {
            RunHandler([&] {
                // The text also changes when data is loaded or the row is scrolled; unless the
                // order itself is being edited, such a change must not write anything.
                if (!FdmZlecenia || !Editing(FdmZlecenia->Zlecenia))
                    return;
                TQelClientDataSet& memo = FdmZlecenia->ZleceniaMemo;
                DataSetField& f = memo.FieldByName("RehRodzaj" + std::to_string(i + 1));
                // Stops the echo: when the dataset sets the combo, the signal comes back with the
                // value already stored, and writing it would put the memo record into edit mode
                // for nothing.
                if (f.AsString() == tekst.toStdString())
                    return;
                // The memo record is a dataset separate from the order, so editing the order does
                // not open it; it is opened on the first real change.
                if (!Editing(memo))
                    memo.Edit();
                f.SetAsString(tekst.toStdString());
            });
        });
}

// Releases the two selection forms, then detaches the controls from the datasets. The child
// controls are destroyed later, by the base class, and must not hold dataset pointers by then.
TfrmSkierowanie::~TfrmSkierowanie()
{
    ReleaseForm(trSeekICD10_);
    ReleaseForm(skProcedury_);
    if (wiazaniaZlecenia_)
        wiazaniaZlecenia_(nullptr);
}

// Creates one sending action with its button. akcja is an output: the caller's member is set here,
// so it must not be used earlier. An empty rodzaj serves the repeated sending.
void TfrmSkierowanie::DodajWysylke(TQelDBAction*& akcja, const char* nazwa, const char* tytul, const char* przycisk,
                                   const char* rodzaj)
{
    akcja = new TQelDBAction(QString::fromUtf8(tytul), ActionList());
    akcja->setObjectName(nazwa);
    akcja->SetActionStates(akcje_skierowania::kWyslij);
    // Copied into a std::string so that the closure owns the kind and does not depend on the
    // caller's pointer.
    const std::string r = rodzaj;
    akcja->BeforeTransaction = [this, r](TQelDBAction&) {
        if (!AskYesNo(kPytanieWysylkiSkierowania))
            throw SilentAbort();
        // From this point P1 may already hold the referral, whatever happens to the local
        // transaction; AfterRollback deals with that case.
        oczekujace_->wysylka = obj_->WyslijDoP1(r);
    };
    akcja->InsideTransaction = [this](TQelDBAction&) { obj_->ZapiszWysylke(oczekujace_->wysylka); };
    akcja->AfterCommit = [this](TQelDBAction&) {
        UpdateFormState();
        InfoMessageLines(TobjSkierowanie::KomunikatWysylki(oczekujace_->wysylka));
    };
    akcja->AfterRollback = [this](TQelDBAction& a) {
        // P1 took the referral but the order could not be written: the key
        // and code recover it (a status read or "Po błędzie").
        const TobjSkierowanie::Wysylka& w = oczekujace_->wysylka;
        // Nothing to rescue when P1 reported an error, or when it returned neither a key nor a
        // task identifier. One of the two is enough to go on.
        if (w.Wynik.Blad || (w.Wynik.Klucz.empty() && w.IdZadania.empty()))
            return;
        const auto linie = TobjSkierowanie::KomunikatNiezapisanejWysylki(w, a.LastError());
        // The lines go to the program's log before they are shown, so the key can still be found
        // after the message has been closed.
        if (TQelProgram* program = TQelProgram::Current())
            for (const auto& l : linie)
                program->LogAppend(l);
        InfoMessageLines(linie);
    };
    // Each kind takes four characters in the list, so its offset divided by 4 is its number, and 4
    // is the first position: SPC 0/4+4 = 4, DGN 4/4+4 = 5, SZP 16/4+4 = 8. An empty kind is found
    // at offset 0 and gives 4. A new kind must keep the three-letter width.
    const int pozycja = static_cast<int>(std::string("SPC DGN ZBG REH SZP").find(r) / 4) + 4;
    auto* b = DodajPrzycisk(akcja, (std::string("bt") + nazwa).c_str(), pozycja);
    b->setText(QString::fromUtf8(przycisk));
}

// Returns a reference, so before Install has made obj_ it needs a lasting empty string to refer
// to. Do not keep the reference: the next Install assigns a new document to the same object.
const std::string& TfrmSkierowanie::Dokument() const
{
    static const std::string brak;
    return obj_ ? obj_->Dokument : brak;
}

// Sets the rights on a copy of the request. The fixed values serve when no visit is passed; with a
// visit, the tab and TypDotyczy come from its state and the session's group of facilities, while
// Prawo and Rodzaj stay as set here.
void TfrmSkierowanie::SetUserRights(const UserRightsRequest& request)
{
    UserRightsRequest r = request;
    r.Zakladka = "DOZODORY";
    r.Prawo = "WIZYTY";
    r.Rodzaj = "F";
    r.TypDotyczy = "P";
    if (auto* obj = dynamic_cast<TobjDaneWizyty*>(ParamObject())) {
        const PrawaFormy pr = PrawaFormySkierowania(obj->State(), GrupaZakladuSesji(obj), false);
        r.Zakladka = pr.Zakladka;
        r.TypDotyczy = pr.TypDotyczy;
    }
    TfrmZleceniaTemplate::SetUserRights(r);
}

// The first call builds the exchange, obj_ and the bindings and fills in a new order. Later calls
// skip that block and only reload the P1 history, the document, the rehabilitation types and the
// states.
void TfrmSkierowanie::Install()
{
    // Must be read before the base Install, which is what marks the form as installed.
    const bool pierwsza = !Installed();
    TfrmZleceniaTemplate::Install();
    if (pierwsza) {
        SetFormState("P1", true);
        // The first argument locks the referral; it is passed on with the other facts in
        // ActionListQelTestForm.
        blokada_ = ArgsAsBoolean(0);
        if (!FobjDaneWizyty)
            throw Error("Brak danych wizyty");
        // Checked before the factory is called, so that a program without the P1 exchange reports
        // the function as unavailable.
        if (!Fabryka())
            FunkcjaNiedostepna("Wysyłka e-skierowań do P1");
        wymiana_ = Fabryka()(*FobjDaneWizyty);
        TQelProgram* program = TQelProgram::Current();
        // The exchange must exist first, as obj_ is built on it. Without a program object the user
        // name is empty.
        obj_ = std::make_unique<TobjSkierowanie>(*FdmZlecenia, *wymiana_, program ? program->UserName() : std::string());
        // Lets obj_ save the order through this form, so the row is found again after saving and
        // the bound controls stay on it.
        obj_->ZapiszZlecenie = [this] { Zapisz(); };
        wiazaniaZlecenia_(FdmZlecenia);
        // A value of 0 stands for no date and leaves the label empty. A known date is shown, in
        // red when CertyfikatKonczySie says that it is running out.
        const TDateTime waznosc = wymiana_->WaznoscCertyfikatu();
        lblCertyfikat->setText(waznosc > 0 ? QString::fromStdString(" " + FormatDateTime("dd-mm-yyyy", waznosc))
                                           : QString());
        lblCertyfikat->setStyleSheet(waznosc > 0 && CertyfikatKonczySie(waznosc, Now()) ? "color: red" : "");
        TQelClientDataSet& z = FdmZlecenia->Zlecenia;
        // The visit's diagnosis is offered only to a newly inserted order that has none; an
        // existing order, or a diagnosis already entered, is not overwritten.
        if (z.State() == TDataSetState::dsInsert && TrimmedTextIfPresent(z, "CHOROBA").empty()) {
            const std::string choroba = RozpoznanieWizyty(*FobjDaneWizyty);
            if (!choroba.empty())
                z.FieldByName("CHOROBA").SetAsString(choroba);
        }
        Strony->setCurrentWidget(StronaOpisu);
        actDrukuj->setVisible(true);
    }
    UkryjNaKiedy();
    FdmZlecenia->Skierowania_P1Otwarcie();
    TQelClientDataSet& h = FdmZlecenia->Skierowania_P1;
    // Taken from the row on which the history stands after opening. An empty or closed history
    // clears the document, so one from an earlier order cannot remain, and JestDokument becomes
    // false.
    obj_->Dokument = h.Active() && !h.IsEmpty() ? FieldText(h, "DOKUMENT") : std::string();
    // The states are computed here because CANEDIT is read just below; the call at the end repeats
    // this after the remaining controls are filled.
    UpdateFormState();
    // The frame is installed once, with a flag of its own, since it needs the order, the visit and
    // the computed CANEDIT and so cannot be set up in the first block above.
    if (!podstawaZainstalowana_) {
        rmkPodstawaPrzyjecia->Install(FobjDaneWizyty, &FdmZlecenia->Zlecenia, &FdmZlecenia->Zlecenia,
                                      GetFormState("CANEDIT"), FobjDaneWizyty->FRodzajObiektu == "P", false);
        podstawaZainstalowana_ = true;
    }
    RodzajeRehabilitacji();
    UpdateFormState();
}

// Fills the five combos with the treatment types of the visit's facility. Without a visit or a
// system module the lists are emptied, and as the combos are editable, text can still be typed.
void TfrmSkierowanie::RodzajeRehabilitacji()
{
    TdmSystem* system = dmSystem();
    const std::vector<std::string> rodzaje = FobjDaneWizyty && system
                                                 ? RodzajeRehabilitacjiZakladu(*system, FobjDaneWizyty->Zaklad())
                                                 : std::vector<std::string>{};
    for (TQelDBComboBox* c : RehRodzaj) {
        // Replacing the list can change the combo's text, and the handler from the constructor
        // would then write that text to the memo record. Signals stay blocked until the end of
        // this pass of the loop.
        const QSignalBlocker cicho(c);
        std::vector<std::string> linie;
        for (const auto& r : rodzaje)
            linie.push_back(r + "=" + r);
        c->SetLocalDictionary(linie);
    }
}

// Collects the facts about the visit, the order and the document, has UstawStanySkierowania turn
// them into action states, and then sets the buttons that no action governs.
void TfrmSkierowanie::ActionListQelTestForm()
{
    TfrmZleceniaTemplate::ActionListQelTestForm();
    // The states can be tested before Install has finished, when there is no order module or obj_
    // yet; then only the base class part applies.
    if (!FdmZlecenia || !obj_)
        return;
    DaneStanuSkierowania d;
    d.WizytaDostepna = FobjDaneWizyty != nullptr;
    d.WizytaAnulowana = FobjDaneWizyty && FobjDaneWizyty->WizytaAnulowana;
    d.Blokada = blokada_;
    d.JestDokument = !obj_->Dokument.empty();
    d.ZZlecenia(&FdmZlecenia->Zlecenia);
    UstawStanySkierowania(d, ActionList()->States());
    // Must follow UstawStanySkierowania, as it reads a state that depends on the facts set just
    // above.
    const bool canEdit = GetFormState("CANEDIT");
    rmkPodstawaPrzyjecia->Blokada = !canEdit;
    edRozpoznanie->SetLeftButtonVisible(canEdit);
    // A clearing button is shown only when editing is allowed and there is something to clear; for
    // the procedure below, that means a key above 0.
    edRozpoznanie->SetRightButtonVisible(canEdit && !TrimmedTextIfPresent(FdmZlecenia->Zlecenia, "CHOROBA").empty());
    edProcedura->SetLeftButtonVisible(canEdit);
    edProcedura->SetRightButtonVisible(canEdit && FieldIntIfPresent(FdmZlecenia->Zlecenia, "PROCEDURA") > 0);
    // Tests the same kCanEdit list that governs the editing pages, so the diagnosis field opens
    // and closes together with them.
    edRozpoznanie->SetReadOnly(!ActionStateLists::Parse(akcje_skierowania::kCanEdit).Holds(ActionList()->States()));
}

// Saves the order and puts the dataset back on the same row. Code that runs afterwards, such as
// the writing of P1's answer, works on the current row, so losing the position would send it to
// another order.
void TfrmSkierowanie::Zapisz()
{
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    // Read before saving, because the row may no longer be current afterwards. It is the only
    // thing by which the order is found again.
    const std::int64_t klucz = FieldInt(z, "KLUCZ");
    FdmZlecenia->ZleceniaZapisz(true);
    // With a patient known, the visit's whole list is reopened and searched for the key.
    if (FobjDaneWizyty && FobjDaneWizyty->Pacjent() > 0) {
        FdmZlecenia->ZleceniaOtworz(*FobjDaneWizyty, false);
        if (z.Active())
            z.Locate("KLUCZ", {Variant(klucz)});
    }
    // Covers the cases where the list was not reopened or does not contain the order: the order is
    // then opened alone by its key. The tests run from left to right, so the key is read only from
    // an open dataset that has rows.
    if (!z.Active() || z.IsEmpty() || FieldInt(z, "KLUCZ") != klucz)
        FdmZlecenia->ZleceniaOtworz(klucz);
}

void TfrmSkierowanie::ZapiszWTransakcji() { Zapisz(); }

// Clears the P1 history and deletes the temporary HTML file as the form's state is saved, without
// waiting for the destructor, then lets the base class do its part.
void TfrmSkierowanie::SaveFormMemory()
{
    if (FdmZlecenia)
        FdmZlecenia->Skierowania_P1Wyczysc();
    widok_.Usun();
    TfrmZleceniaTemplate::SaveFormMemory();
}

// Takes a code from the replaceable function when one is set, otherwise from the ICD-10 tree. A
// refusal or a blank code leaves the order untouched.
void TfrmSkierowanie::WybierzRozpoznanie()
{
    std::string kod;
    if (WyborRozpoznania) {
        if (!WyborRozpoznania(kod))
            return;
    } else {
        kod = ExecuteTreeSeek(trSeekICD10_);
    }
    kod = Trim(kod);
    if (kod.empty())
        return;
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    // Edit mode is entered only after a code has been chosen, so a cancelled choice does not mark
    // the order as changed.
    if (!Editing(z))
        z.Edit();
    // Cuts the code to the length that the edit allows; a shorter one such as "J20.9" passes
    // whole.
    z.FieldByName("CHOROBA").SetAsString(kod.substr(0, 7));
    // Choosing a diagnosis also ticks the box for sending this diagnosis alone, without those from
    // the stay. The user can untick it afterwards.
    z.FieldByName("WEWNETRZNE").SetAsString("T");
    UpdateFormState();
}

// Takes a procedure key from the replaceable function or from the modal selection form, which is
// given the performing facility's number and name. The order changes only for a key above 0.
void TfrmSkierowanie::WybierzProcedure()
{
    std::int64_t procedura = 0;
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    if (WyborProcedury) {
        if (!WyborProcedury(procedura))
            return;
    } else {
        FormOptions opcje;
        opcje.modal = true;
        opcje.masterForm = this;
        opcje.args = {static_cast<int>(FieldIntIfPresent(z, "WYK_ZAKLAD")), TrimmedTextIfPresent(z, "wyk_NazwaZakladu"),
                      false};
        // Runs while the selection form still exists and copies the key out of it. A form of
        // another type, a missing dataset or no current row gives 0, which the test below treats
        // as no choice.
        opcje.onSetResult = [&procedura](TqelForm& f) {
            auto* seek = qobject_cast<TqelSeekForm*>(&f);
            TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
            procedura = ds && Biezacy(*ds) ? ds->FieldByName("KLUCZ").AsInteger() : 0;
        };
        if (!ExecuteForm(skProcedury_, opcje))
            return;
    }
    if (procedura <= 0)
        return;
    if (!Editing(z))
        z.Edit();
    // Only the key is written; the text that the user sees comes from the OpisProcedury field
    // bound beside it.
    z.FieldByName("PROCEDURA").SetAsInteger(procedura);
    UpdateFormState();
}

} // namespace qel
