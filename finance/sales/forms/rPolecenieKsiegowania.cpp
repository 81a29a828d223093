/*
 * Edits the booking lines of one document: the grid and the panel are bound to the same dataset,
 * so the panel follows the grid's current line. Typed account text goes through Rozpakuj, which
 * tries to unpack it, then offers the picker, and otherwise leaves the line without an account.
 * The account button goes straight to the picker, and a found account ends in UstawKonto. The
 * symbol button takes a balance and may also fill in an amount. The public handlers check the
 * module first, because the private helpers use it unchecked.
 */
#include "rPolecenieKsiegowania.h"

#include "OpisyDefinicji.h"
#include "PracaRejestruSprzedazy.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "oFinanse.h"
#include "sSymbolSalda.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include <exception>

namespace qel {

namespace {

void UstawKwote(TQelClientDataSet& ds, const char* pole, const Decimal& d) { ds.FieldByName(pole).SetValue(Variant(d)); }

// A handler's failure shown as the framework shows an action's.
template <class F> void Obsluz(F&& f)
{
    // Qt does not support exceptions leaving an event handler, so they stop here. SilentAbort ends
    // the action without a message; other standard exceptions show their text.
    try {
        f();
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        ErrorMessage(e.what());
    }
}

} // namespace

// Builds the controls unbound; they get their dataset in Instalacja. The widgets all have this
// frame as an ancestor, so Qt deletes them with it.
TrmkPolecenieKsiegowania::TrmkPolecenieKsiegowania(QWidget* parent) : QWidget(parent)
{
    setObjectName("rmkPolecenieKsiegowania");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Vertical, this);
    layout->addWidget(splitter_);

    WykazPK = new TQelDBGrid(splitter_);
    WykazPK->setObjectName("WykazPK");
    WykazPK->setEditTriggers(QAbstractItemView::NoEditTriggers);
    WykazPK->SetColumns({{"LP", "Lp", 40},
                         {"SYMBOL", "Symbol dokumentu", 130},
                         {"SymbolKonta", "Konto księgowe", 130},
                         {"WINIEN", "WINIEN", 90},
                         {"MA", "MA", 90},
                         {"Wlt_opis", "Waluta", 90},
                         {"NazwaKonta", "Nazwa konta", 200},
                         {"OpisDotyczy", "Dotyczy", 160},
                         {"OPISPK", "Opis", 160}});
    WykazPK->OnTitleClick = [this](TQelDBGrid&, int column) { WykazPKTitleClick(column); };

    auto* panel = new QWidget(splitter_);
    panel->setObjectName("PanelPozycji");
    auto* g = new QGridLayout(panel);
    // Puts the label in the given column and the control in the next: "&Ma" at row 3, column 2 has
    // its field in column 3. The buddy lets the letter after & move the focus to the control. The
    // label is returned so that the currency labels can be hidden later.
    auto etykieta = [&](const QString& tekst, QWidget* pole, int wiersz, int kolumna, int rozpietosc = 1) {
        auto* l = new QLabel(tekst, panel);
        l->setBuddy(pole);
        g->addWidget(l, wiersz, kolumna);
        g->addWidget(pole, wiersz, kolumna + 1, 1, rozpietosc);
        return l;
    };
    auto edycja = [&](const char* nazwa) {
        auto* e = new TQelDBEdit(panel);
        e->setObjectName(nazwa);
        return e;
    };
    auto data = [&](const char* nazwa) {
        auto* d = new TQelDBDate(panel);
        d->setObjectName(nazwa);
        return d;
    };
    Lp = edycja("Lp");
    Lp->SetReadOnly(true);
    Lp->setMaximumWidth(60);
    etykieta(QStringLiteral("Lp"), Lp, 0, 0);
    OpisAutomatu = edycja("OpisAutomatu");
    OpisAutomatu->SetReadOnly(true);
    OpisAutomatu->setMaximumWidth(90);
    etykieta(QStringLiteral("Automat"), OpisAutomatu, 0, 2);
    Symbol = new TQelDBButtonedEdit(panel);
    Symbol->setObjectName("Symbol");
    Symbol->SetReadOnly(false);
    Symbol->SetRightButtonVisible(false);
    Symbol->OnLeftButtonClick = [this](TQelButtonedEdit&) { Obsluz([this] { SymbolLeftButtonClick(); }); };
    etykieta(QStringLiteral("s&Ymbol / opis"), Symbol, 1, 0);
    Opis = edycja("Opis");
    // Has no label of its own: it follows the symbol field in column 1 and spans columns 2 to 5.
    g->addWidget(Opis, 1, 2, 1, 4);
    Konto = new TQelDBButtonedEdit(panel);
    Konto->setObjectName("Konto");
    Konto->SetReadOnly(false);
    // The symbol may be typed, then unpacked.
    Konto->setReadOnly(false);
    Konto->SetRightButtonVisible(false);
    Konto->OnLeftButtonClick = [this](TQelButtonedEdit&) { Obsluz([this] { KontoLeftButtonClick(); }); };
    // Sends this field's events through eventFilter; without it neither Enter nor leaving the
    // field would unpack a typed symbol.
    Konto->installEventFilter(this);
    etykieta(QStringLiteral("kon&To"), Konto, 2, 0);
    NazwaKonta = edycja("NazwaKonta");
    NazwaKonta->SetReadOnly(true);
    g->addWidget(NazwaKonta, 2, 2, 1, 4);
    Winien = edycja("Winien");
    etykieta(QStringLiteral("&Winien"), Winien, 3, 0);
    Ma = edycja("Ma");
    etykieta(QStringLiteral("&Ma"), Ma, 3, 2);
    TypPozycji = new TQelDBComboBox(panel);
    TypPozycji->setObjectName("TypPozycji");
    TypPozycji->SetDictionary("TypyPozycjiKsiegowych");
    etykieta(QStringLiteral("Typ pozycji"), TypPozycji, 3, 4);
    DataWyst = data("DataWyst");
    etykieta(QStringLiteral("Data wyst"), DataWyst, 4, 0);
    DataOtrz = data("DataOtrz");
    etykieta(QStringLiteral("Data otrz"), DataOtrz, 4, 2);
    DataPlat = data("DataPlat");
    etykieta(QStringLiteral("Data plat"), DataPlat, 5, 0);
    DataZapl = data("DataZapl");
    etykieta(QStringLiteral("Zapłata"), DataZapl, 5, 2);
    WltKraj = new TQelDBComboBox(panel);
    WltKraj->setObjectName("WltKraj");
    WltKraj->SetDictionary("WLT_KRAJ");
    lblWltKraj = etykieta(QStringLiteral("Waluta"), WltKraj, 6, 0);
    WltWn = edycja("WltWn");
    lblWltWn = etykieta(QStringLiteral("Winien wal."), WltWn, 6, 2);
    WltMa = edycja("WltMa");
    lblWltMa = etykieta(QStringLiteral("Ma wal."), WltMa, 6, 4);
    g->setColumnStretch(5, 1);
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 1);
    // No module is set yet, so no definition is found and the currency controls and both buttons
    // start hidden.
    Testowanie(false, false, false, false);
}

TrmkPolecenieKsiegowania::~TrmkPolecenieKsiegowania()
{
    // Qt deletes the child widgets after this body, so the grid still exists here and is detached
    // from the module's dataset first.
    if (WykazPK)
        WykazPK->SetDataSet(nullptr);
}

// Keeps plain pointers and owns neither object, so both must stay alive while the frame uses them.
// With no module, p is null and is handed to the controls in place of a dataset.
void TrmkPolecenieKsiegowania::Instalacja(TobjFinanse* AobjFinanse, TdmDokumentyKsiegowe* AdmDokumentyKsiegowe)
{
    FobjFinanse = AobjFinanse;
    FdmDokumentyKsiegowe = AdmDokumentyKsiegowe;
    TQelClientDataSet* p = FdmDokumentyKsiegowe ? &FdmDokumentyKsiegowe->PozDokumentowKsiegowych : nullptr;
    WykazPK->SetDataSet(p);
    Lp->SetDataSource(p, "LP");
    OpisAutomatu->SetDataSource(p, "WskAutomatu");
    Symbol->SetDataField(p, "SYMBOL", "SYMBOL");
    Opis->SetDataSource(p, "OPISPK");
    // KLUCZE is the value behind the field and SymbolKonta the text shown; the SetData calls below
    // pass key and text in the same order.
    Konto->SetDataField(p, "KLUCZE", "SymbolKonta");
    NazwaKonta->SetDataSource(p, "NazwaKonta");
    Winien->SetDataSource(p, "WINIEN");
    Ma->SetDataSource(p, "MA");
    TypPozycji->SetDataSource(p, "TYPPOZYCJI");
    DataWyst->SetDataSource(p, "DATA_WYST");
    DataOtrz->SetDataSource(p, "DATA_OTRZ");
    DataPlat->SetDataSource(p, "DATA_PLAT");
    DataZapl->SetDataSource(p, "DATA_ZAPLATY");
    WltKraj->SetDataSource(p, "WLT_KRAJ");
    WltWn->SetDataSource(p, "WLT_WINIEN");
    WltMa->SetDataSource(p, "WLT_MA");
}

void TrmkPolecenieKsiegowania::Testowanie(bool AEdycjaPozycjiDostepna, bool AEdycjaAutomatuDostepna,
                                          bool /*AEdycjaNowejPozycjiDostepna*/, bool ARozrachunkowe)
{
    const TOpisDefDokksiegowego* opis = FdmDokumentyKsiegowe ? FdmDokumentyKsiegowe->OpisDefDokksiegowego() : nullptr;
    // With no module or no definition the pointer is null and the document counts as one without
    // currency.
    FWaluta = opis && opis->Waluta;
    const int kolumna = WykazPK->ColumnByFieldName("Wlt_opis");
    // A negative index means that the grid has no such column, so there is nothing to hide.
    if (kolumna >= 0)
        WykazPK->setColumnHidden(kolumna, !FWaluta);
    for (QWidget* w : std::initializer_list<QWidget*>{WltKraj, WltWn, WltMa, lblWltKraj, lblWltWn, lblWltMa})
        w->setVisible(FWaluta);
    // Both flags are needed: with the automaton editable but a non-settlement account, the button
    // stays hidden.
    Symbol->SetLeftButtonVisible(AEdycjaAutomatuDostepna && ARozrachunkowe);
    Konto->SetLeftButtonVisible(AEdycjaPozycjiDostepna);
}

void TrmkPolecenieKsiegowania::WykazPKTitleClick(int column) { WykazPK->OpenColumnDialog(column); }

// Needs an installed module. A dataset already being edited is left as it is, so several setters
// can call this in one action.
void TrmkPolecenieKsiegowania::Edycja()
{
    TQelClientDataSet& p = FdmDokumentyKsiegowe->PozDokumentowKsiegowych;
    if (!Editing(p))
        p.Edit();
}

void TrmkPolecenieKsiegowania::UstawKonto(const std::string& klucze, const std::string& typDotyczy,
                                         std::int64_t dotyczy)
{
    Edycja();
    TQelClientDataSet& p = FdmDokumentyKsiegowe->PozDokumentowKsiegowych;
    // The old subject goes first. When typDotyczy is empty both fields stay null and dotyczy is
    // ignored, so the new account cannot keep the subject of the previous one.
    p.FieldByName("DOTYCZY").Clear();
    p.FieldByName("TYPDOTYCZY").Clear();
    if (!typDotyczy.empty()) {
        p.FieldByName("TYPDOTYCZY").SetAsString(typDotyczy);
        p.FieldByName("DOTYCZY").SetAsInteger(dotyczy);
    }
    p.FieldByName("KLUCZE").SetAsString(klucze);
    // Read after KLUCZE is set, so that it is the text for the new keys. KontoExit compares with
    // it and does not unpack an account that was just put in.
    ostatniTekstKonta_ = TrimmedText(p, "SymbolKonta");
    Konto->SetData(Variant(klucze), ostatniTekstKonta_);
}

// Keys and subject are cleared together, since a subject without its account would mean nothing.
// The symbol and the amounts are not touched.
void TrmkPolecenieKsiegowania::WyczyscKonto()
{
    Edycja();
    TQelClientDataSet& p = FdmDokumentyKsiegowe->PozDokumentowKsiegowych;
    for (const char* pole : {"DOTYCZY", "TYPDOTYCZY", "KLUCZE"})
        p.FieldByName(pole).Clear();
}

bool TrmkPolecenieKsiegowania::WyborKonta(const std::string& tekst)
{
    TRoczneDaneFinansowe* dane = FdmDokumentyKsiegowe->RoczneDaneFinansowe();
    // The picker opens only when both the finance object and the year's data exist. False means
    // that nothing was chosen and the line is unchanged; a choice comes back in the fields of
    // dane.
    if (!FobjFinanse || !dane || !FobjFinanse->WyborKonta(*dane, tekst, false))
        return false;
    UstawKonto(dane->KluczeKonta, dane->TypObiektu, dane->DotyczyObiektu);
    return true;
}

void TrmkPolecenieKsiegowania::KontoLeftButtonClick()
{
    if (!FdmDokumentyKsiegowe || !Biezacy(FdmDokumentyKsiegowe->PozDokumentowKsiegowych))
        return;
    // The search starts from the line's stored symbol. The result is ignored here: cancelling
    // keeps the present account, whereas Rozpakuj clears it.
    WyborKonta(TrimmedText(FdmDokumentyKsiegowe->PozDokumentowKsiegowych, "SymbolKonta"));
}

void TrmkPolecenieKsiegowania::Rozpakuj(const std::string& tekst)
{
    // The picker takes the focus: its leaving must not unpack again.
    if (wRozpakowaniu_)
        return;
    wRozpakowaniu_ = true;
    // Clears the flag on each way out, including an exception. If it stayed set, later typed
    // symbols would be ignored.
    struct Koniec {
        bool& f;
        ~Koniec() { f = false; }
    } koniec{wRozpakowaniu_};
    std::string klucze, typDotyczy;
    std::int64_t dotyczy = 0;
    if (FdmDokumentyKsiegowe->RozpakujSymbolKonta(tekst, klucze, typDotyczy, dotyczy)) {
        UstawKonto(klucze, typDotyczy, dotyczy);
        return;
    }
    if (WyborKonta(tekst))
        return;
    // Nothing chosen: the typed text stays, the line has no account.
    WyczyscKonto();
    Konto->SetData(Variant(), tekst);
    // Remembers the rejected text: if "123" matched nothing and the picker was cancelled, leaving
    // the field with "123" still in it does not open the picker again.
    ostatniTekstKonta_ = tekst;
}

bool TrmkPolecenieKsiegowania::KontoEnter()
{
    if (!FdmDokumentyKsiegowe || Konto->isReadOnly() || !FdmDokumentyKsiegowe->PozDokumentowKsiegowych.Active())
        return false;
    // Enter unpacks even unchanged text, so the picker can be asked for again after a cancel;
    // KontoExit skips such text.
    Rozpakuj(Trim(Konto->text().toStdString()));
    return true;
}

void TrmkPolecenieKsiegowania::KontoExit()
{
    if (!FdmDokumentyKsiegowe || Konto->isReadOnly() || !FdmDokumentyKsiegowe->PozDokumentowKsiegowych.Active())
        return;
    const std::string tekst = Trim(Konto->text().toStdString());
    TQelClientDataSet& p = FdmDokumentyKsiegowe->PozDokumentowKsiegowych;
    // Text equal to the line's symbol or to the last one handled needs no work, so merely passing
    // through the field does not put the line into editing.
    if (tekst == TrimmedText(p, "SymbolKonta") || tekst == ostatniTekstKonta_)
        return;
    Rozpakuj(tekst);
}

void TrmkPolecenieKsiegowania::SymbolLeftButtonClick()
{
    if (!FdmDokumentyKsiegowe || !Biezacy(FdmDokumentyKsiegowe->PozDokumentowKsiegowych))
        return;
    TQelClientDataSet& p = FdmDokumentyKsiegowe->PozDokumentowKsiegowych;
    // Passes the first four arguments of the look-up: keys, subject type, subject key and
    // description.
    const std::optional<TWynikSymboluSalda> wynik = WybierzSymbolSalda(
        *FdmDokumentyKsiegowe,
        {TrimmedText(p, "KLUCZE"), TrimmedText(p, "TYPDOTYCZY"), static_cast<int>(FieldInt(p, "DOTYCZY")),
         TrimmedText(p, "OpisDotyczy")},
        window());
    if (!wynik)
        return;
    // Editing starts only after a balance is taken, so a cancel leaves the dataset's state alone.
    Edycja();
    p.FieldByName("SYMBOL").SetAsString(wynik->Symbol);
    // A line that comes from a definition keeps its amounts and gets just the symbol. With
    // LPDEFINICJI 0 or empty, the settlement of the balance also gives an amount, and r.Winien
    // decides whether it goes to WINIEN or MA.
    if (FieldInt(p, "LPDEFINICJI") == 0) {
        const TRozliczenieSalda r = RozliczenieSalda(wynik->SWinien, wynik->SMa, wynik->Przelew,
                                                     TrimmedText(FdmDokumentyKsiegowe->DokumentyKsiegowe, "TYP"));
        UstawKwote(p, r.Winien ? "WINIEN" : "MA", r.Kwota);
    }
    Symbol->SetData(Variant(wynik->Symbol), wynik->Symbol);
}

bool TrmkPolecenieKsiegowania::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Konto) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                !(k->modifiers() & Qt::ShiftModifier)) {
                // Stays false when KontoEnter declines or throws, and the key then goes on to the
                // field as usual. When it is true the key is consumed here. Enter with Shift is
                // not handled.
                bool zrobiono = false;
                Obsluz([&] { zrobiono = KontoEnter(); });
                if (zrobiono)
                    return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The event is not consumed, so the field still does its own work on losing the focus.
            Obsluz([this] { KontoExit(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qel
