/*
 * Builds and tears down the tabs of the memo editor. UtworzStrone makes a tab with a scroll box,
 * UlozKontrolki fills it from the parsed layout and binds the controls other than labels to their
 * concepts' fields, and later calls reach the box through the view stored in the page description.
 * widoki_ owns the views while TOpisStrony holds a bare pointer, so a page has to go through
 * UsunStrone to clear both. The widgets are held by QPointer, because Qt may destroy them first.
 */
#include "StronyMemo.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "UkladFormatki.h"

#include <QTabWidget>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

// The action is a QPointer, so once it is destroyed both questions answer false.
bool TMemoAkcjaQt::AlterReadOnly() const { return akcja_ && akcja_->AlterReadOnly(); }
bool TMemoAkcjaQt::QelActionActive() const { return akcja_ && akcja_->QelActionActive(); }

TStronyMemo::~TStronyMemo() = default;

// Holds back repainting of the tabs; without a matching EnableAlign they stay frozen.
void TStronyMemo::DisableAlign()
{
    if (zakladki_)
        zakladki_->setUpdatesEnabled(false);
}

void TStronyMemo::EnableAlign()
{
    if (zakladki_)
        zakladki_->setUpdatesEnabled(true);
}

TQelScrollBox* TStronyMemo::Edycja(const TOpisStrony& strona)
{
    auto* w = dynamic_cast<TWidokStronyMemo*>(strona.strona);
    return w ? w->edycja.data() : nullptr;
}

namespace {

void DajMenu(TQelScrollBox* box, TMemoPopupMenu* menu)
{
    // The earlier handler goes first, else a second call would leave two menus opening on one
    // click.
    QObject::disconnect(box, &QWidget::customContextMenuRequested, nullptr, nullptr);
    if (!menu) {
        box->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    // The guarded pointer lets the menu be destroyed before the box: a request then does nothing.
    QPointer<TMemoPopupMenu> m(menu);
    QObject::connect(box, &QWidget::customContextMenuRequested, box, [box, m](const QPoint& p) {
        if (m)
            m->popup(box->mapToGlobal(p));
    });
}

} // namespace

void TStronyMemo::UtworzStrone(TQelMemoEditObject& edytor, TOpisStrony& s)
{
    if (!zakladki_)
        return;
    auto* tab = new QWidget;
    auto* uklad = new QVBoxLayout(tab);
    uklad->setContentsMargins(0, 0, 0, 0);
    auto* box = new TQelScrollBox(tab);
    uklad->addWidget(box);
    auto* wnetrze = new QWidget;
    box->setWidget(wnetrze);
    const int indeks = zakladki_->addTab(tab, QString::fromStdString(s.nazwa));
    auto widok = std::make_unique<TWidokStronyMemo>();
    widok->strona = tab;
    widok->edycja = box;
    // The address stays good when widoki_ grows, since the vector moves the unique_ptr and not the
    // view. The view is registered before the controls are laid, so that UsunStrone can find a
    // half-built page.
    s.strona = widok.get();
    widoki_.push_back(std::move(widok));
    box->SetReadOnly(edytor.ReadOnly());
    if (auto* a = dynamic_cast<TMemoAkcjaQt*>(edytor.QeAction()))
        box->QeAction(a->Akcja());
    DajMenu(box, edytor.PopupMenu());

    try {
        UlozKontrolki(edytor, s, wnetrze, indeks);
    } catch (...) {
        // A page that could not be built is not shown; those before it stay.
        UsunStrone(s);
        throw;
    }
}

void TStronyMemo::UlozKontrolki(TQelMemoEditObject& edytor, TOpisStrony& s, QWidget* wnetrze, int indeks)
{
    TQelClientDataSet* dane = edytor.QelMemoRecordDataSet();
    int utworzone = 0;
    int prawa = 0, dol = 0;
    using R = TRodzajKontrolki;
    for (const TKontrolkaUkladu& k : OdczytajUklad(s.opis)) {
        TOpisPojecia* p = s.Pojecie(k.kluczPojecia);
        // Only a label may stand without a concept. The exception leaves through UtworzStrone,
        // which removes the page.
        if (k.rodzaj != R::Etykieta && !p)
            throw Error("Brak odwołania do pola danych w kontrolce " + k.sekcja + " na stronie " + s.nazwa);
        QWidget* kontrolka = nullptr;
        bool sumaTylkoDoOdczytu = false;
        // The concept's type may replace the kind the layout names, so the branches below test the
        // result and not k.rodzaj.
        const R rodzaj = p ? RodzajDlaPojecia(k.rodzaj, p->Typ()) : k.rodzaj;
        if (rodzaj == R::Etykieta) {
            auto* t = new TQelLabel(wnetrze);
            t->SetCaption(k.caption);
            t->setAlignment(k.alignment == 1 ? Qt::AlignRight : (k.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft));
            kontrolka = t;
        } else if (rodzaj == R::PoleDaty) {
            auto* d = new TQelDBDate(wnetrze);
            d->SetDataSource(dane, p->pole);
            kontrolka = d;
        } else if (rodzaj == R::PoleEdycyjne) {
            auto* e = new TQelDBEdit(wnetrze);
            e->SetDataSource(dane, p->pole);
            e->SetAutoSize(k.autoSize);
            if (p->WynikSumowania) {
                // A computed sum stays read-only even in an editable memo: it is made not lockable
                // and skips the SetControlReadOnly call below.
                e->SetReadOnly(true);
                e->SetLockable(false);
                sumaTylkoDoOdczytu = true;
            }
            kontrolka = e;
        } else if (rodzaj == R::ListaWyboru) {
            auto* c = new TQelDBComboBox(wnetrze);
            c->SetLocalDictionary(p->zakres);
            c->SetDataSource(dane, p->pole);
            kontrolka = c;
        } else if (rodzaj == R::Przelacznik) {
            auto* r = new TQelDBRadioGroup(wnetrze);
            r->SetLocalDictionary(p->zakres);
            r->LocalRefresh();
            r->SetDataSource(dane, p->pole);
            r->SetCaption(k.caption);
            r->SetColumns(k.columns);
            kontrolka = r;
        } else if (rodzaj == R::Uwagi) {
            auto* m = new TQelDBMemo(wnetrze);
            m->SetDataSource(dane, p->pole);
            m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            QTextOption opcje = m->document()->defaultTextOption();
            opcje.setAlignment(k.alignment == 1 ? Qt::AlignRight
                                                : (k.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft));
            m->document()->setDefaultTextOption(opcje);
            kontrolka = m;
        } else {
            auto* c = new TQelDBCheckBox(wnetrze);
            c->SetDataSource(dane, p->pole);
            c->SetCaption(k.caption);
            // The caption stands on the side the alignment names.
            c->SetAlignment(k.alignment == 0 ? Qt::RightToLeft : Qt::LeftToRight);
            kontrolka = c;
        }
        kontrolka->setGeometry(k.left, k.top, k.width, k.height);
        // An autosized label takes its final size before the extent is measured.
        if (rodzaj == R::Etykieta && k.autoSize)
            kontrolka->adjustSize();
        if (!sumaTylkoDoOdczytu)
            SetControlReadOnly(kontrolka, edytor.ReadOnly());
        // QRect::right() is left + width - 1, hence the added 1: a control at left 10 with width
        // 100 has right 109 and needs 110. No layout manages wnetrze, so these two maxima give the
        // box its scroll range.
        prawa = std::max(prawa, kontrolka->geometry().right() + 1);
        dol = std::max(dol, kontrolka->geometry().bottom() + 1);
        ++utworzone;
    }
    wnetrze->resize(prawa, dol);
    // A page without controls keeps its tab, but hidden.
    zakladki_->setTabVisible(indeks, utworzone > 0);
}

void TStronyMemo::UsunStrone(TOpisStrony& s)
{
    auto* w = dynamic_cast<TWidokStronyMemo*>(s.strona);
    if (!w)
        return;
    if (zakladki_ && w->strona) {
        const int i = zakladki_->indexOf(w->strona);
        if (i >= 0)
            zakladki_->removeTab(i);
    }
    // removeTab only takes the page out of the tab widget and does not delete it. Deleting the tab
    // takes the box and its controls along; the view goes last, because w points to it until then.
    delete w->strona.data();
    s.strona = nullptr;
    widoki_.erase(std::remove_if(widoki_.begin(), widoki_.end(), [w](const auto& x) { return x.get() == w; }),
                  widoki_.end());
}

TOpisStrony* TStronyMemo::AktywnaStrona(TZestawStron& zestaw)
{
    if (!zakladki_ || !zakladki_->currentWidget())
        return nullptr;
    for (auto& [ident, s] : zestaw.strony)
        if (auto* w = dynamic_cast<TWidokStronyMemo*>(s->strona); w && w->strona == zakladki_->currentWidget())
            return s;
    return nullptr;
}

void TStronyMemo::UstawReadOnly(TOpisStrony& s, bool readOnly)
{
    if (TQelScrollBox* box = Edycja(s))
        box->SetReadOnly(readOnly);
}

// A null or foreign action leaves the box with the one it had.
void TStronyMemo::UstawAkcje(TOpisStrony& s, TMemoAkcja* akcja)
{
    if (TQelScrollBox* box = Edycja(s))
        if (auto* a = dynamic_cast<TMemoAkcjaQt*>(akcja))
            box->QeAction(a->Akcja());
}

void TStronyMemo::UstawMenu(TOpisStrony& s, TMemoPopupMenu* menu)
{
    if (TQelScrollBox* box = Edycja(s))
        DajMenu(box, menu);
}

} // namespace qel
