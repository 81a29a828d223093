/*
 * Settles a patient's ordered products and their performed components on top of the sales invoice
 * form, whose document, lines and save logic it reuses. The constructor creates the settlement
 * module, the panel and the actions; Install then takes the patient, firm and visit and loads
 * packages and products. Changes run as database actions with the question or look-up before the
 * transaction, the work inside it and a reload after commit or rollback. The chosen package
 * decides the firm, and both feed the price look-up and the transfer to an invoice. Button states
 * are derived afresh from the current rows on each state test.
 */
#include "fRozliczaniePacjenta.h"

#include "OpisyDefinicji.h"
#include "PodmiotyNazwy.h"
#include "ProduktDoFaktury.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelWaitCursor.h"
#include "SlownikiFinansowe.h"
#include "ZdarzeniaRozliczenia.h"
#include "dCennikiSprzedazy.h"
#include "dDokumentyKsiegowe.h"
#include "dRozliczaniePacjenta.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "dlgRozliczeniaProduktow.h"
#include "oDaneWizyty.h"
#include "oFinanse.h"
#include "oRozliczaniePacjenta.h"
#include "sFirmy.h"
#include "sWyborCeny.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <set>

namespace qel {

namespace {

namespace K = KomunikatyRozliczania;

// The display name of a firm ("K") or a patient ("C") through the registers'
// reader, on a spare query of the system module.
std::string Nazwa(TdmSystem& system, const char* typ, std::int64_t klucz)
{
    // A key of zero or less means no firm or patient, and gives an empty name without a query.
    if (klucz <= 0)
        return {};
    TQelClientDataSet q;
    q.SetProvider(&system.GeneralProvider());
    q.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    return Trim(NazwaPodmiotuWZapytaniu(q, typ, klucz));
}

// Adds a yes/no question before the action's transaction; a refusal throws SilentAbort, so no
// transaction work is done. The lines are captured by copy because the handler outlives this call.
void Pytanie(TQelDBAction* a, std::vector<std::string> linie)
{
    a->BeforeTransaction = [linie](TQelDBAction&) {
        if (!AskYesNoLines(linie))
            throw SilentAbort();
    };
}

// The combo's item whose data is the value made current without its handler.
bool UstawCombo(QComboBox* c, int wartosc)
{
    if (!c)
        return false;
    // Returns false when the value is not in the list or is already current, so true means the
    // selection really moved. Signals are blocked because the callers run the matching change
    // method themselves, and it would otherwise run twice.
    const int i = c->findData(wartosc);
    if (i < 0 || i == c->currentIndex())
        return false;
    const QSignalBlocker b(c);
    c->setCurrentIndex(i);
    return true;
}

// Reads the keys of a dictionary of "key=text" lines: "12=Basic\n15=Firms" gives 12 and 15. Blank
// keys are skipped, while a key that is not a number is kept as 0.
std::vector<std::int64_t> KluczeSlownika(const std::string& slownik)
{
    std::vector<std::int64_t> out;
    for (const std::string& l : SplitString(slownik, "\n"))
        if (const std::string k = Trim(l.substr(0, l.find('='))); !k.empty())
            out.push_back(StrToIntDef(k, 0));
    return out;
}

} // namespace

TfrmRozliczaniePacjenta::TfrmRozliczaniePacjenta(QWidget* parent) : TfrmFaktury(parent)
{
    setObjectName("frmRozliczaniePacjenta");
    setWindowTitle(QString::fromUtf8(K::Tytul));
    // The module must exist before objRozliczania_, which holds on to it, and before Panel, which
    // binds the grids to its datasets. AkcjeRozliczania comes after Panel because it links the
    // buttons and grids created there.
    FdmRozliczaniePacjenta = std::make_unique<TdmRozliczaniePacjenta>(*dmSystem(), FormatDaty());
    FdmRozliczaniePacjenta->SetObslugaAfterScroll(true);
    objRozliczania_ = std::make_unique<TobjRozliczaniePacjenta>(*FdmRozliczaniePacjenta, *dmSystem(), FormatDaty());
    Panel();
    AkcjeRozliczania();
    // The lines are the only page of the data notebook; the posting shows
    // nowhere. A settlement makes no new document but by "Do faktury", and
    // no correction of one.
    if (QTabWidget* dane = StronyDanych()) {
        dane->tabBar()->hide();
        dane->setCurrentWidget(ZakladkaSpecyfikacji());
    }
    for (const char* nazwa : {"actDokNowy", "actDokKorekta", "actUtworzKorekte"})
        if (TQelCustomAction* a = Akcja(nazwa))
            a->SetHidden(true);
    // Nor does its VAT tab offer the correction's fields.
    if (QWidget* vat = ZakladkaVat()) {
        // The hidden edits are collected so that their labels can be found through the buddy link.
        // A label without a buddy is not matched, as the set never contains null.
        std::set<QWidget*> ukryte;
        for (const char* nazwa : {"VATKOREKTA", "VATORYGSYMBOL", "VATORYGDATA_WYST", "OpisKorekty"})
            if (auto* w = vat->findChild<QWidget*>(nazwa)) {
                w->hide();
                ukryte.insert(w);
            }
        for (QLabel* l : vat->findChildren<QLabel*>())
            if (ukryte.count(l->buddy()))
                l->hide();
    }
}

TfrmRozliczaniePacjenta::~TfrmRozliczaniePacjenta()
{
    // The price window is kept between uses and is deleted here. The grids are child widgets,
    // destroyed by the QWidget base only after this class's members, so they are detached first;
    // otherwise they would still point to datasets of a module already gone.
    delete SkWyborCenyRozliczenia.data();
    RozlZlecenia->SetDataSet(nullptr);
    RozlWykonanie->SetDataSet(nullptr);
}

std::string TfrmRozliczaniePacjenta::FormatDaty() const
{
    // The program's display format, the office's default without one.
    const TQelProgram* p = TQelProgram::Current();
    const std::string format = p ? Trim(p->DisplayDateFormat()) : std::string();
    return format.empty() ? std::string("dd.mm.yyyy") : format;
}

void TfrmRozliczaniePacjenta::Panel()
{
    // The panel is created without a parent; inserting it into the notebook, or into the client
    // layout when there is no notebook, gives it one. From then on Qt owns it together with its
    // controls.
    panel_ = new QWidget;
    panel_->setObjectName("pnRozliczenie");
    auto* pion = new QVBoxLayout(panel_);
    pion->setContentsMargins(0, 0, 0, 0);
    auto* pasek = new QHBoxLayout;
    auto* lPakiet = new QLabel(QString::fromUtf8(K::Pakiet), panel_);
    Pakiety = new TQelComboBox(panel_);
    Pakiety->setObjectName("Pakiety");
    lPakiet->setBuddy(Pakiety);
    auto* lFirma = new QLabel(QString::fromUtf8(K::DlaFirmy), panel_);
    DaneFirmy = new TQelButtonedEdit(panel_);
    DaneFirmy->setObjectName("DaneFirmy");
    DaneFirmy->SetReadOnly(true);
    lFirma->setBuddy(DaneFirmy);
    pasek->addWidget(lPakiet);
    pasek->addWidget(Pakiety, 1);
    pasek->addWidget(lFirma);
    pasek->addWidget(DaneFirmy, 2);
    pion->addLayout(pasek);

    auto* dol = new QHBoxLayout;
    RozlZlecenia = new TQelDBGrid(panel_);
    RozlZlecenia->setObjectName("RozlZlecenia");
    RozlZlecenia->SetDataSet(&FdmRozliczaniePacjenta->WykonaniaProdMed);
    RozlZlecenia->SetColumns({{"OpisKorekty", " ", 20},
                              {"DATA", "Zlecono", 80},
                              {"DATA_R", "Koniec", 80},
                              {"OpisCeny", "Opis", 220},
                              {"Cena", "Cena", 70},
                              {"Wartosc", "Wartość", 80},
                              {"OpisFaktury", "Faktura", 120},
                              {"ROZLICZONO", " ", 20},
                              {"OpisFirmy", "Firma", 120},
                              {"PAKIET", "Pakiet", 60},
                              {"OpisUmowy", "Umowa", 100}});
    RozlWykonanie = new TQelDBGrid(panel_);
    RozlWykonanie->setObjectName("RozlWykonanie");
    RozlWykonanie->SetDataSet(&FdmRozliczaniePacjenta->SklWykProdMed);
    RozlWykonanie->SetColumns({{"Data", "Wykonano", 80},
                               {"Data_kon", "Zakończono", 80},
                               {"Opis", "Opis", 220},
                               {"Ilosc", "Ilość", 50},
                               {"Punkty", "P-kty", 50},
                               {"OpisZakladu", "Jednostka", 120}});
    dol->addWidget(RozlZlecenia, 3);
    dol->addWidget(RozlWykonanie, 2);
    auto* przyciski = new QGroupBox(QStringLiteral("Rozliczenie"), panel_);
    przyciski->setObjectName("grRozliczenie");
    auto* kolumna = new QVBoxLayout(przyciski);
    kolumna->setSpacing(1);
    kolumna->setContentsMargins(2, 2, 2, 2);
    for (const auto& [tekst, nazwa] : PrzyciskiRozliczania()) {
        auto* b = new QPushButton(QString::fromUtf8(tekst), przyciski);
        b->setObjectName(QString::fromStdString("btn" + nazwa));
        // The action's name is stored on the button because the actions do not exist yet when the
        // panel is built. AkcjeRozliczania reads this property to connect the two.
        b->setProperty("akcja", QString::fromStdString(nazwa));
        kolumna->addWidget(b);
    }
    kolumna->addStretch(1);
    dol->addWidget(przyciski);
    pion->addLayout(dol, 1);
    // The settlement is the first page of the document's notebook, so the
    // form keeps the invoice form's height.
    if (QTabWidget* dokument = StronyDokumentu()) {
        dokument->insertTab(0, panel_, QStringLiteral("Rozliczenie"));
        dokument->setCurrentWidget(panel_);
    } else {
        ClientLayout()->insertWidget(0, panel_);
    }

    Pakiety->OnChange = [this](TQelComboBox&) { RunHandler([this] { PakietyChange(); }); };
    DaneFirmy->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WybierzFirme(); }); };
    DaneFirmy->OnRightButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WyczyscFirme(); }); };
    // Moving to another row changes which actions are allowed even though no data has changed, so
    // both grids trigger a new state test.
    for (TQelDBGrid* g : {RozlZlecenia, RozlWykonanie})
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { UpdateFormState(); });
}

void TfrmRozliczaniePacjenta::AkcjeRozliczania()
{
    // An action the form already has is reused and only gets its text and states from the
    // template; a missing one is created.
    for (const AkcjaSzablonuFaktur& a : qel::AkcjeRozliczania()) {
        TQelCustomAction* akcja = Akcja(a.Nazwa);
        const std::string nazwa = a.Nazwa;
        if (!akcja) {
            // The class chosen here must agree with the static_casts below: the two named actions
            // are plain ones, since their dialogs run their own transactions, and any other one
            // created here is a database action.
            const bool bazodanowa = nazwa != "actRProponuj" && nazwa != "actRozliczWykonanie";
            if (bazodanowa)
                akcja = new TQelDBAction(QString::fromUtf8(a.Tekst), ActionList());
            else
                akcja = new TQelAction(QString::fromUtf8(a.Tekst), ActionList());
            akcja->setObjectName(QString::fromStdString(nazwa));
        }
        akcja->setText(QString::fromUtf8(a.Tekst));
        akcja->SetActionStates(StanyAkcjiFaktur(a));
    }
    const auto db = [this](const char* nazwa) { return static_cast<TQelDBAction*>(Akcja(nazwa)); };
    const auto odswiez = [this](TQelDBAction&) {
        OdswiezProdukty();
        UpdateFormState();
    };
    // The common reload after commit and rollback is set first. The wiring of actRDoFaktury
    // further down replaces its rollback handler and wraps its commit handler, so it has to stay
    // after this loop.
    for (const char* nazwa : {"actRNowyProdukt", "actRZamknijZlecenie", "actRUsunZlecenie", "actRUsunwykonanie",
                              "actKorektaWykonania", "actRDoFaktury"}) {
        db(nazwa)->AfterCommit = odswiez;
        db(nazwa)->AfterRollback = odswiez;
    }

    // New product from a chosen price: the look-up before the transaction.
    auto nowy = std::make_shared<std::tuple<std::int64_t, std::int64_t, std::string>>();
    // The tuple holds the price key, firm and package, and is shared by the two handlers of this
    // action. The look-up writes it before the transaction and the insert reads it inside, so no
    // transaction stays open while the user is choosing.
    db("actRNowyProdukt")->BeforeTransaction = [this, nowy](TQelDBAction&) {
        TdmCennikiSprzedazy& cenniki = *dmCennikiSprzedazy();
        CennikiSprzedazyDlaFormy modul(cenniki);
        TQelOpenDataObject parametr;
        parametr.SetQelObject("CennikiSprzedazy", &modul);
        int rok = 0, miesiac = 0, dzien = 0;
        DecodeDate(DataRozliczenia, rok, miesiac, dzien);
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.paramObject = &parametr;
        o.args = {Arg(cenniki.SlownikCennikow("D")),
                  Arg(0),
                  Arg(rok),
                  Arg(static_cast<int>(FFirmaWywolania)),
                  Arg(Nazwa(*dmSystem(), "K", FFirmaWywolania)),
                  Arg(static_cast<int>(DateOf(DataRozliczenia))),
                  Arg(0),
                  Arg(JoinStrings(liniePakietow_, "\n")),
                  Arg(Pakiety->GetValue()),
                  Arg(true)};
        // The last seek result is cleared before the window opens, so that a key left by an
        // earlier look-up cannot be taken for this choice.
        LastSeek() = {};
        const bool ok = ExecuteForm(SkWyborCenyRozliczenia, o);
        const std::int64_t cena = ok ? SeekResultKey() : 0;
        TQelClientDataSet& ceny = cenniki.CenySprzedazy;
        // The dataset must stand on the chosen price, because the firm and package are read from
        // its custom state next. A cancelled window, a closed dataset or a key not found ends the
        // action silently.
        if (cena <= 0 || !ceny.Active() || !ceny.Locate("KLUCZ", {Variant(cena)}))
            throw SilentAbort();
        const TQelParamList& stan = ceny.GetQelDataSetCustomState();
        *nowy = {cena, stan.ReadAsInteger("CALCULATE", "Firma"), Trim(stan.ReadAsString("CALCULATE", "Pakiet"))};
    };
    db("actRNowyProdukt")->InsideTransaction = [this, nowy](TQelDBAction&) {
        const auto& [cena, firma, pakiet] = *nowy;
        TdmRozliczaniePacjenta& rp = *FdmRozliczaniePacjenta;
        TQelClientDataSet& w = rp.WykonaniaProdMed;
        rp.NoweWykonaniaProdMed();
        w.FieldByName("PACJENT").SetAsInteger(Pacjent());
        w.FieldByName("DATA").SetAsDateTime(DateOf(DataRozliczenia));
        w.FieldByName("CENASPRZEDAZY").SetAsInteger(cena);
        if (PobytWizyty() > 0)
            w.FieldByName("POBYT").SetAsInteger(PobytWizyty());
        // Firm, package and contract are written only when the price was chosen for a firm. The
        // contract number and version go in as a pair, and if none is found for that firm,
        // package, price and date both fields are left alone.
        if (firma > 0) {
            w.FieldByName("FIRMA").SetAsInteger(firma);
            w.FieldByName("PAKIET").SetAsString(pakiet);
            TQelClientDataSet q;
            q.SetProvider(&dmSystem()->GeneralProvider());
            if (const auto umowa = UmowaProduktu(q, firma, pakiet, cena, DataRozliczenia)) {
                w.FieldByName("UMOWA").SetAsInteger(umowa->first);
                w.FieldByName("WERSJA").SetAsInteger(umowa->second);
            }
        }
        rp.WykonaniaProdMedZapisz();
    };

    // The two dialogs run their own transactions.
    static_cast<TQelAction*>(Akcja("actRProponuj"))->OnExecute = [this](TQelAction&) {
        // The visit is optional: without one the stay key and the settling doctor are both passed
        // as 0.
        const TQelOpenDataObject* wizyta = FobjDaneWizyty;
        ProponujProdukty(*objRozliczania_,
                         {Arg(static_cast<int>(Pacjent())), Arg(static_cast<int>(PobytWizyty())),
                          Arg(static_cast<int>(Firma())), Arg(Pakiety->GetValue()),
                          Arg(static_cast<int>(DateOf(DataRozliczenia))),
                          Arg(static_cast<int>(wizyta ? wizyta->IntOf("LekarzDoRozliczenia") : 0))},
                         this);
        OdswiezProdukty();
        UpdateFormState();
    };
    static_cast<TQelAction*>(Akcja("actRozliczWykonanie"))->OnExecute = [this](TQelAction&) {
        // The product's key is remembered before the dialog, which works on the same module and
        // may leave another row current. After the reload the grid returns to that product.
        const std::int64_t produkt = FieldInt(FdmRozliczaniePacjenta->WykonaniaProdMed, "KLUCZ");
        RozliczWykonanie(*objRozliczania_, this);
        OdswiezProdukty();
        FdmRozliczaniePacjenta->WykonaniaProdMed.Locate("KLUCZ", {Variant(produkt)});
        UpdateFormState();
    };

    Pytanie(db("actRZamknijZlecenie"), {K::CzyZamknac1, K::CzyZamknac2});
    db("actRZamknijZlecenie")->InsideTransaction = [this](TQelDBAction&) {
        FdmRozliczaniePacjenta->ZamkniecieWykProdMed(PobytWizyty(), DataRozliczenia);
    };
    Pytanie(db("actRUsunZlecenie"), {K::CzyUsunacZlecenie});
    db("actRUsunZlecenie")->InsideTransaction = [this](TQelDBAction&) { FdmRozliczaniePacjenta->WykonaniaProdMedUsun(); };
    Pytanie(db("actRUsunwykonanie"), {K::CzyUsunacWykonanie});
    db("actRUsunwykonanie")->InsideTransaction = [this](TQelDBAction&) { FdmRozliczaniePacjenta->SklWykProdMedUsun(); };
    Pytanie(db("actKorektaWykonania"), {K::Korekta1, K::Korekta2, "", K::Korekta3});
    db("actKorektaWykonania")->InsideTransaction = [this](TQelDBAction&) {
        FdmRozliczaniePacjenta->KorektaWykProdMed(PobytWizyty(), DataRozliczenia, 0);
    };

    db("actRDoFaktury")->BeforeTransaction = [this](TQelDBAction&) {
        // The wording depends on whether the form has a current document: with one the product is
        // added to it, otherwise a new invoice is to be created.
        if (!AskYesNo(BiezacyDokument() > 0 ? K::CzyDopisac : K::CzyUtworzyc))
            throw SilentAbort();
    };
    db("actRDoFaktury")->InsideTransaction = [this](TQelDBAction&) { DoFaktury(); };
    // A refused transfer may have begun an invoice: the form reads its
    // document again, as the database holds it.
    db("actRDoFaktury")->AfterRollback = [this](TQelDBAction&) {
        OdswiezDane();
        OdswiezProdukty();
        UpdateFormState();
    };
    // The commit handler set in the loop above is saved and called after the document has been
    // read again, so the products and action states are refreshed against the invoice as it was
    // committed.
    auto poFakturze = db("actRDoFaktury")->AfterCommit;
    db("actRDoFaktury")->AfterCommit = [this, poFakturze](TQelDBAction& a) {
        OdswiezDane();
        poFakturze(a);
    };

    // Replaces the invoice form's document look-up: here the action goes straight to the invoice
    // of the current product.
    static_cast<TQelAction*>(actDokWybor)->OnExecute = [this](TQelAction&) { PobierzDlaRozliczenia(); };
    // A deleted invoice or line frees its products.
    for (const char* nazwa : {"actDokUsun", "actSpcUsun"})
        if (auto* a = qobject_cast<TQelDBAction*>(Akcja(nazwa))) {
            // The invoice form's own commit handler is kept and runs first; only the reload of the
            // products is added. Assigning a new handler without calling the old one would lose
            // the base form's work after a delete.
            auto po = a->AfterCommit;
            a->AfterCommit = [this, po](TQelDBAction& x) {
                if (po)
                    po(x);
                OdswiezProdukty();
            };
        }

    // The buttons and the pop-up menu.
    for (QPushButton* b : panel_->findChildren<QPushButton*>()) {
        // Each button name given by PrzyciskiRozliczania must belong to an existing action,
        // because the result is used without a test. The loop relies on the actions created at the
        // top of this method.
        TQelCustomAction* a = Akcja(b->property("akcja").toString().toStdString());
        a->LinkControl(b);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
    }
    QMenu* menu = MenuFormy();
    // The settlement's grids open the form's pop-up menu.
    for (TQelDBGrid* g : {RozlZlecenia, RozlWykonanie}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
                [g, menu](const QPoint& p) { menu->popup(g->viewport()->mapToGlobal(p)); });
    }
    // All entries are inserted before the item that was first at the start, so they keep their
    // listed order above the invoice form's entries. In an empty menu the position is null and Qt
    // appends them instead.
    QAction* przed = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    for (const std::string& nazwa : MenuRozliczania()) {
        if (nazwa == "-")
            menu->insertSeparator(przed);
        else
            menu->insertAction(przed, Akcja(nazwa));
    }
}

std::int64_t TfrmRozliczaniePacjenta::PobytWizyty() const { return FobjDaneWizyty ? FobjDaneWizyty->Pobyt() : 0; }

void TfrmRozliczaniePacjenta::Install()
{
    // The base installation goes first, since the firm and patient read below come from it. The
    // calling firm is saved now because choosing a package later changes what Firma() returns, and
    // the form must be able to go back to it.
    TfrmFaktury::Install();
    FobjDaneWizyty = objFinanse() ? dynamic_cast<TobjDaneWizyty*>(objFinanse()->objDaneWizyty()) : nullptr;
    FFirmaWywolania = Firma();
    const std::string pacjent = Nazwa(*dmSystem(), "C", Pacjent());
    if (!pacjent.empty())
        setWindowTitle(QString::fromStdString(pacjent));
    TQelClientDataSet q;
    q.SetProvider(&dmSystem()->GeneralProvider());
    // The patient's own packages take precedence; the calling firm's packages are read only when
    // the patient has none and a firm was given.
    std::string slownik = SlownikPakietowPacjenta(Pacjent(), DataRozliczenia, &q);
    if (Trim(slownik).empty() && FFirmaWywolania > 0)
        slownik = SlownikPakietowFirmy(FFirmaWywolania, true, DataRozliczenia, &q);
    std::vector<std::string> linie;
    for (std::string l : SplitString(slownik, "\n"))
        if (!(l = Trim(l)).empty())
            linie.push_back(l);
    liniePakietow_ = linie;
    Pakiety->SetLocalDictionary(linie);
    Pakiety->LocalRefresh();
    if (linie.empty()) {
        PokazFirme(FFirmaWywolania);
    } else {
        std::string wybrany;
        // The first package of the calling firm is preselected. The key has the form
        // "package|firm": "A|15=Basic" gives the key "A|15" and firm 15, which matches calling
        // firm 15. With no calling firm the first line wins, and a key without "|" counts as firm
        // 0.
        for (const std::string& l : linie) {
            const std::string klucz = l.substr(0, l.find('='));
            const std::string::size_type k = klucz.find('|');
            const std::int64_t firma = k == std::string::npos ? 0 : StrToIntDef(klucz.substr(k + 1), 0);
            if (FFirmaWywolania <= 0 || firma == FFirmaWywolania) {
                wybrany = klucz;
                break;
            }
        }
        // When packages exist but none is the calling firm's, no package is chosen and the calling
        // firm itself is shown.
        if (wybrany.empty()) {
            PokazFirme(FFirmaWywolania);
        } else {
            Pakiety->SetValue(wybrany);
            PakietyChange();
        }
    }
    // Both price list sets are read once here and reused by each later state test, and the line
    // price lists also by the transfer to an invoice.
    cennikiLinii_ = KluczeSlownika(dmCennikiSprzedazy()->SlownikCennikow());
    saCenniki_ = TdmCennikiSprzedazy::SaCennikiTypu(*dmSystem(), "D");
    if (QTabWidget* dokument = StronyDokumentu())
        dokument->setCurrentWidget(panel_);
    OdswiezProdukty();
    UpdateFormState();
}

void TfrmRozliczaniePacjenta::ZmianaRejestru()
{
    // The base method may bring another page of the data notebook forward. Its tab bar is hidden
    // here, so the user could not return to the lines without this step.
    TfrmFaktury::ZmianaRejestru();
    if (QTabWidget* dane = StronyDanych())
        dane->setCurrentWidget(ZakladkaSpecyfikacji());
}

void TfrmRozliczaniePacjenta::OdswiezProdukty()
{
    TQelOpenDataObject o;
    o.FieldByName("WykonaniaProdMedPacjent").SetAsInteger(Pacjent());
    o.FieldByName("WykonaniaProdMedPobyt").SetAsInteger(PobytWizyty());
    // Reopening loses the position, so the current product's key is saved first and located again
    // afterwards; 0 means there was no row to return to.
    const std::int64_t biezacy =
        FdmRozliczaniePacjenta->WykonaniaProdMed.Active() && !FdmRozliczaniePacjenta->WykonaniaProdMed.IsEmpty()
            ? FieldInt(FdmRozliczaniePacjenta->WykonaniaProdMed, "KLUCZ")
            : 0;
    FdmRozliczaniePacjenta->WykonaniaProdMedOtworz(o);
    TQelClientDataSet& w = FdmRozliczaniePacjenta->WykonaniaProdMed;
    if (biezacy > 0)
        w.Locate("KLUCZ", {Variant(biezacy)});
    // The components are reopened for whichever product is current after the search. With no
    // products the key 0 is passed, so the lower list does not keep the components of an earlier
    // product.
    FdmRozliczaniePacjenta->SklWykProdMedOtworz(w.IsEmpty() ? 0 : FieldInt(w, "KLUCZ"));
}

void TfrmRozliczaniePacjenta::PokazFirme(std::int64_t firma)
{
    if (firma > 0)
        DaneFirmy->SetData(Variant(firma), Nazwa(*dmSystem(), "K", firma));
    else
        DaneFirmy->SetData(Variant(), std::string());
}

void TfrmRozliczaniePacjenta::PakietyChange()
{
    const std::string wartosc = Pakiety->GetValue();
    const std::string::size_type k = wartosc.find('|');
    // An empty choice returns to the calling firm; otherwise the firm is the number after "|".
    // "A|15" gives 15, while a key without "|" or with a non-numeric ending gives 0, meaning no
    // firm.
    const std::int64_t firma =
        Trim(wartosc).empty() ? FFirmaWywolania : (k == std::string::npos ? 0 : StrToIntDef(wartosc.substr(k + 1), 0));
    const Variant& pokazana = DaneFirmy->KeyValue();
    const std::int64_t wEdycji = pokazana.IsNull() ? 0 : pokazana.AsInteger();
    // Both the displayed firm and the form's own firm are compared, as either can differ alone.
    // When both already agree, the firm is not set again and its name is not queried again.
    if (firma != wEdycji || firma != Firma()) {
        SetFirma(firma);
        PokazFirme(firma);
    }
    UpdateFormState();
}

void TfrmRozliczaniePacjenta::WybierzFirme()
{
    FormRef<TskFirmy> look;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    // As with the price look-up, the old seek result is cleared first. A cancelled window gives
    // firm 0 and the present firm stays; removing it is left to WyczyscFirme.
    LastSeek() = {};
    const bool ok = ExecuteForm(look, o);
    const std::int64_t firma = ok ? SeekResultKey() : 0;
    ReleaseForm(look);
    if (firma <= 0)
        return;
    SetFirma(firma);
    PokazFirme(firma);
    UpdateFormState();
}

void TfrmRozliczaniePacjenta::WyczyscFirme()
{
    SetFirma(0);
    PokazFirme(0);
    UpdateFormState();
}

void TfrmRozliczaniePacjenta::ActionListQelTestForm()
{
    // The base form's states are worked out first and the settlement's are added to them. The
    // guard lets state tests that come before installation, or without the accounting module, end
    // with the base states alone.
    TfrmFaktury::ActionListQelTestForm();
    if (!Installed() || !FdmRozliczaniePacjenta || !dmDokumentyKsiegowe())
        return;
    TQelClientDataSet& w = FdmRozliczaniePacjenta->WykonaniaProdMed;
    TQelClientDataSet& s = FdmRozliczaniePacjenta->SklWykProdMed;
    MigawkaRozliczenia m;
    m.JestPobyt = PobytWizyty() > 0;
    // A product being edited does not count as a product here, so its fields stay at the
    // snapshot's defaults and actions that need one are judged as if no row were selected.
    m.JestProdukt = w.Active() && !w.IsEmpty() && !Editing(w);
    m.JestSkladnik = s.Active() && !s.IsEmpty();
    if (m.JestProdukt) {
        m.Faktura = FieldInt(w, "FAKTURA");
        m.Firma = FieldInt(w, "FIRMA");
        m.Wartosc = w.FieldByName("Wartosc").AsFloat();
        m.Etap = TrimmedText(w, "ETAP");
        m.Rozliczenie = TrimmedText(w, "Rozliczenie");
        m.Rozliczono = TrimmedText(w, "ROZLICZONO");
        m.Rodzaj = TrimmedText(w, "Rodzaj");
        m.Oryginal = FieldInt(w, "ORYGINAL");
        m.SkorygowanoW = FieldInt(w, "SkorygowanoW");
        m.Cennik = FieldInt(w, "Cennik");
    }
    m.BiezacyDokument = BiezacyDokument();
    m.SaCenniki = saCenniki_;
    const auto aktywna = [this](const char* nazwa) {
        TQelCustomAction* a = Akcja(nazwa);
        return a && a->QelActionActive();
    };
    // actDokNowy is hidden on this form, but its state still tells whether a new document could be
    // started. Either that or the right to add a line makes a new invoice item possible.
    m.NowaPozycjaMozliwa = aktywna("actDokNowy") || aktywna("actSpcNowa");
    m.CennikiLinii = cennikiLinii_;
    for (const auto& [stan, wartosc] : StanyRozliczania(m))
        SetFormState(stan, wartosc);
    const bool edycja = GetFormState("EDIT");
    // The firm can be picked or cleared by hand only while no package is chosen, because a package
    // determines the firm. The clearing button also needs a firm to clear, and neither button is
    // shown in edit mode.
    const bool bezPakietu = Trim(Pakiety->GetValue()).empty();
    DaneFirmy->SetLeftButtonVisible(!edycja && bezPakietu);
    DaneFirmy->SetRightButtonVisible(!edycja && bezPakietu && !DaneFirmy->KeyValue().IsNull() &&
                                     DaneFirmy->KeyValue().AsInteger() > 0);
}

void TfrmRozliczaniePacjenta::DoFaktury()
{
    TQelWaitCursor klepsydra;
    TdmSprzedazZakupy& sprzedaz = *dmSprzedazZakupy();
    TdmCennikiSprzedazy& cenniki = *dmCennikiSprzedazy();
    // The transfer itself is done by DopiszProduktDoFaktury; this method supplies the form's
    // values and the callbacks for what only the form can do. It runs inside the transaction of
    // actRDoFaktury, so an exception from a callback undoes the document and line together.
    FakturaProduktu f;
    // A current key alone is not enough: the header dataset must also be open and hold a row,
    // otherwise the form counts as having no document.
    f.JestDokument = [this] {
        TQelClientDataSet& h = dmDokumentyKsiegowe()->DokumentyKsiegowe;
        return BiezacyDokument() > 0 && h.Active() && !h.IsEmpty();
    };
    f.UtworzDokument = [this] {
        // The current document key is reset before the header is saved. The posting and the form's
        // own refresh follow once the new document exists.
        SetBiezacyDokument(0);
        dmDokumentyKsiegowe()->DokumentyZapisz();
        DekretacjaDokumentu();
        PoZmianieDokumentu();
    };
    f.Marza = [this, &cenniki] {
        TQelClientDataSet* memo = dsDokumentyMemo();
        // A closed definition dataset or an empty RodzajeCen gives a margin of zero with two
        // decimal places, and the price module is not asked.
        const std::string rodzaj = memo && memo->Active() ? Trim(memo->FieldByName("RodzajeCen").AsString()) : "";
        return rodzaj.empty() ? Decimal(0, 2) : cenniki.MarzaCeny(rodzaj);
    };
    f.Bonifikata = [this] {
        TQelClientDataSet* memo = dsDokumentyMemo();
        return memo && memo->Active() ? memo->FieldByName("Bonifikata").Value() : Variant();
    };
    // The posting is renewed after each saved line, so that it follows the invoice's changed
    // amounts within the same transaction.
    f.ZapiszLinie = [this, &sprzedaz] {
        sprzedaz.SpecyfikacjaFakturyZapisz();
        DekretacjaDokumentu();
    };
    f.StawkaVat = OpisDefDokksiegowego ? OpisDefDokksiegowego->DomyslnaStawkaVAT : std::string();
    f.Pakiet = Pakiety->GetValue();
    f.Rok = Rok();
    f.Firma = Firma();
    f.Data = DataRozliczenia;
    f.CennikiLinii = cennikiLinii_;
    f.DowolnyCennik = false;
    DopiszProduktDoFaktury(*FdmRozliczaniePacjenta, sprzedaz, cenniki, f);
}

void TfrmRozliczaniePacjenta::PobierzDlaRozliczenia()
{
    TQelClientDataSet& w = FdmRozliczaniePacjenta->WykonaniaProdMed;
    if (!w.Active() || w.IsEmpty())
        return;
    // All details of the invoice are copied before the form is touched, since the calls below
    // clear and reload data.
    const std::int64_t faktura = FieldInt(w, "FAKTURA");
    const std::int64_t rejestr = FieldInt(w, "RejestrFaktury");
    const int rok = static_cast<int>(FieldInt(w, "RokFaktury"));
    const int miesiac = static_cast<int>(FieldInt(w, "MiesiacFaktury"));
    // The shown document is cleared even when the product has no invoice, so the form does not go
    // on showing an invoice that is not this product's. Incomplete invoice details end the method
    // with the form empty.
    if (BiezacyDokument() > 0)
        WyczyscDane();
    if (faktura <= 0 || rejestr <= 0 || rok <= 0 || miesiac <= 0)
        return;
    // Year comes before register and register before month. After a change of year the register is
    // selected again even if it was the same: moving from 2023, register 4, May to 2024, register
    // 4, March runs the year, register and month steps, while a different month alone runs only
    // the last.
    if (rok != Rok()) {
        UstawCombo(findChild<QComboBox*>("ORok"), rok);
        ZmianaRoku(rok);
        UstawCombo(findChild<QComboBox*>("Rejestr"), static_cast<int>(rejestr));
        ZmianaRejestru();
    } else if (rejestr != DefinicjaDokKsiegowego()) {
        UstawCombo(findChild<QComboBox*>("Rejestr"), static_cast<int>(rejestr));
        ZmianaRejestru();
    }
    if (miesiac != Miesiac()) {
        UstawCombo(findChild<QComboBox*>("OMiesiac"), miesiac);
        ZmianaMiesiaca(miesiac);
    }
    // The invoice becomes current only after year, register and month match it, and the form then
    // loads it as it would any change of document.
    SetBiezacyDokument(faktura);
    PoZmianieDokumentu();
    UpdateFormState();
}

void ZarejestrujRozliczaniePacjenta()
{
    // The invoice form is registered first. The test on the factory name makes a repeated call
    // harmless, as this form's factory is added only once.
    ZarejestrujFaktury();
    if (!FormFactoryRegistered("TfrmRozliczaniePacjenta"))
        RegisterFormFactory("TfrmRozliczaniePacjenta", [] { return new TfrmRozliczaniePacjenta(); });
}

} // namespace qel
