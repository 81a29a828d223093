/*
 * Turns a stored layout text into live widgets on a design page and back again. The map opisy_
 * ties each widget to its description; Utworz adds the entry, Opisz pushes it into the widget, and
 * Tekst combines it with the widget's geometry. An event filter takes the mouse and keys away from
 * the widgets, so a click selects instead of editing. The selected widget is covered by an
 * overlay, which then handles moving and resizing and reports back through GdyZmiana. Concepts
 * must be read before controls are described, because captions, hints and items come from them.
 */
#include "ProjektFormatki.h"

#include "QelActions.h"
#include "EdytorMemo.h"
#include "QelControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>

namespace qel {

namespace {

using R = TRodzajKontrolki;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Side of the resize square, and also the size a control must exceed while being resized.
constexpr int kNaroznik = 8;

// Takes the part after the first '=' of each line, so "1=Yes" gives "Yes"; a line without '=' adds
// nothing.
std::vector<std::string> Wartosci(const std::string& zakres)
{
    std::vector<std::string> out;
    for (const std::string& l : LinieTekstu(zakres)) {
        const std::size_t eq = l.find('=');
        if (eq != std::string::npos)
            out.push_back(l.substr(eq + 1));
    }
    return out;
}

// 1 is right, 2 is centre, and 0 or any other number is left.
Qt::Alignment Wyrownanie(int a)
{
    return a == 1 ? Qt::AlignRight : (a == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
}

} // namespace

// ------------------------------------------------------------------ overlay

TCienOkna::TCienOkna(QWidget* kontrolka, bool zmianaRozmiaru)
    : QWidget(kontrolka->parentWidget()), kontrolka_(kontrolka), zmianaRozmiaru_(zmianaRozmiaru)
{
    // The overlay is a sibling of the control, not its child, so both use the parent's coordinates
    // and Dopasuj can copy the geometry unchanged.
    setObjectName("CienOkna");
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    Dopasuj();
    show();
    raise();
}

void TCienOkna::Dopasuj()
{
    if (kontrolka_)
        setGeometry(kontrolka_->geometry());
}

void TCienOkna::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The corner square needs normal painting again, or it would be combined with the pixels below
    // it.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (zmianaRozmiaru_)
        p.fillRect(width() - kNaroznik, height() - kNaroznik, kNaroznik, kNaroznik, Qt::black);
}

void TCienOkna::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        if (menu_)
            menu_->popup(e->globalPosition().toPoint());
        return;
    }
    if (e->button() != Qt::LeftButton || e->modifiers() != Qt::NoModifier)
        return;
    const QPoint p = e->position().toPoint();
    // On a 120x24 overlay the corner starts at x 112 and y 16; a press elsewhere, or on an overlay
    // without resizing, begins a move.
    rozmiar_ = zmianaRozmiaru_ && p.x() >= width() - kNaroznik && p.y() >= height() - kNaroznik;
    przesuwanie_ = !rozmiar_;
    // Kept in global coordinates, so the distance at release does not depend on any widget's
    // position.
    start_ = e->globalPosition().toPoint();
    if (rozmiar_)
        setCursor(Qt::SizeFDiagCursor);
}

void TCienOkna::mouseMoveEvent(QMouseEvent* e)
{
    // Only a resize is followed live; a move is applied once, on release.
    if (!rozmiar_ || !kontrolka_)
        return;
    const QPoint p = e->position().toPoint();
    QSize s = kontrolka_->size();
    // The overlay and the control share their top-left corner, so the pointer position is the new
    // size. Each axis is checked alone: at (50, 5) the width becomes 50 and the height stays.
    if (p.x() > kNaroznik)
        s.setWidth(p.x());
    if (p.y() > kNaroznik)
        s.setHeight(p.y());
    kontrolka_->resize(s);
    resize(s);
}

void TCienOkna::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    if (rozmiar_) {
        rozmiar_ = false;
        unsetCursor();
        // The control may have refused part of the size through its own limits, so the overlay
        // takes the geometry it really has.
        Dopasuj();
        if (GdyZmiana)
            GdyZmiana();
        return;
    }
    if (!przesuwanie_ || !kontrolka_)
        return;
    przesuwanie_ = false;
    const QPoint d = e->globalPosition().toPoint() - start_;
    // No result means that the control stays where it is and the layout is not reported as
    // changed.
    const auto p = PolozeniePoPrzesunieciu(kontrolka_->x(), kontrolka_->y(), d.x(), d.y());
    if (!p)
        return;
    kontrolka_->move(p->x, p->y);
    Dopasuj();
    if (GdyZmiana)
        GdyZmiana();
}

// ------------------------------------------------------------------ page

TProjektFormatki::TProjektFormatki(TQelScrollBox* obszar, TdmFormatkiDanych& dm) : QObject(obszar), obszar_(obszar), dm_(dm)
{
    obszar_->Projektowanie = true;
    strona_ = new QWidget;
    strona_->setObjectName("StronaProjektu");
    strona_->setMinimumSize(1000, 700);
    // The page must be able to take focus, because eventFilter relies on it to receive the Delete
    // key.
    strona_->setFocusPolicy(Qt::ClickFocus);
    strona_->setAutoFillBackground(true);
    obszar_->setWidget(strona_);
    strona_->installEventFilter(this);
}

TProjektFormatki::~TProjektFormatki() = default;

// Replaces the whole list, so pointers obtained earlier from Pojecie are no longer valid. A key of
// 0 or less leaves the list empty.
void TProjektFormatki::CzytajPojecia(std::int64_t formatka)
{
    pojecia_ = formatka > 0 ? dm_.PojeciaFormatki(formatka) : std::vector<TPojecieFormatki>();
}

const TPojecieFormatki* TProjektFormatki::Pojecie(std::int64_t klucz) const
{
    for (const TPojecieFormatki& p : pojecia_)
        if (p.klucz == klucz)
            return &p;
    return nullptr;
}

// Unbound controls carry 0, so without the test for a positive key a query for 0 would return all
// of them. The result is a copy, which lets callers change bindings while walking it.
std::vector<QWidget*> TProjektFormatki::WykazPol(std::int64_t pojecie) const
{
    std::vector<QWidget*> out;
    for (const auto& [w, o] : opisy_)
        if (o.pojecie == pojecie && pojecie > 0)
            out.push_back(w);
    return out;
}

std::vector<QWidget*> TProjektFormatki::Kontrolki() const
{
    std::vector<QWidget*> out;
    for (const auto& [w, o] : opisy_)
        out.push_back(w);
    // The map is ordered by widget address, which differs from run to run. Sorting by row and then
    // column gives the saved text a steady order: a control at x 200, y 8 comes before one at x 0,
    // y 16.
    std::sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return out;
}

TOpisKontrolki* TProjektFormatki::Opis(QWidget* w)
{
    const auto it = opisy_.find(w);
    return it == opisy_.end() ? nullptr : &it->second;
}

void TProjektFormatki::Wyczysc()
{
    // The overlay and the selection go first, so nothing refers to a control once it is deleted.
    // The listener is told last, when the map is already empty.
    ZwolnijCien();
    wybrana_ = nullptr;
    for (auto& [w, o] : opisy_)
        delete w;
    opisy_.clear();
    if (GdyWybor)
        GdyWybor(nullptr);
}

// Registers the widget with a default description, which Opisz requires. Callers set the geometry
// and the remaining fields, then call Opisz.
QWidget* TProjektFormatki::Utworz(TRodzajKontrolki rodzaj)
{
    QWidget* w = nullptr;
    switch (rodzaj) {
    case R::Etykieta: w = new TQelLabel(strona_); break;
    case R::PoleEdycyjne: w = new QLineEdit(strona_); break;
    case R::PoleDaty: w = new TQelDate(strona_); break;
    case R::ListaWyboru: w = new TQelComboBox(strona_); break;
    case R::Przelacznik: w = new TQelRadioGroup(strona_); break;
    case R::Uwagi: {
        auto* m = new TQelMemo(strona_);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        w = m;
        break;
    }
    case R::Wskaznik: w = new QCheckBox(strona_); break;
    }
    w->setObjectName(Q(std::string("Projekt") + TypPolaRodzaju(rodzaj)));
    opisy_[w].rodzaj = rodzaj;
    w->installEventFilter(this);
    // Composite controls receive events in their inner widgets, so these need the filter too, or
    // clicks on them would operate the control.
    for (QWidget* c : w->findChildren<QWidget*>())
        c->installEventFilter(this);
    w->show();
    return w;
}

// Brings the widget in line with its description; call it after every change to the entry. The
// widget must be registered, since at() throws otherwise.
void TProjektFormatki::Opisz(QWidget* w)
{
    TOpisKontrolki& o = opisy_.at(w);
    const TPojecieFormatki* p = Pojecie(o.pojecie);
    // A key that is not among the current concepts becomes unbound here, so the next saved text no
    // longer carries it.
    if (!p)
        o.pojecie = 0;
    // This hint is also data: Tytul returns it and Tekst writes it to the layout. A bound control
    // shows "ident : name", an unbound one the name of its kind.
    const std::string podpowiedz = p ? p->ident + " : " + p->nazwa : NazwaRodzaju(o.rodzaj);
    if (o.rodzaj != R::Etykieta)
        w->setToolTip(Q(podpowiedz));
    switch (o.rodzaj) {
    case R::Etykieta: {
        auto* l = static_cast<QLabel*>(w);
        l->setText(Q(o.caption));
        l->setAlignment(Wyrownanie(o.alignment) | Qt::AlignVCenter);
        // Fitting comes after the text is set and overrides the size the label had.
        if (o.autoSize)
            l->adjustSize();
        break;
    }
    case R::ListaWyboru: {
        auto* c = static_cast<TQelComboBox*>(w);
        c->clear();
        for (const std::string& v : p ? Wartosci(p->zakres) : std::vector<std::string>())
            c->addItem(Q(v));
        break;
    }
    case R::Przelacznik: {
        auto* r = static_cast<TQelRadioGroup*>(w);
        r->SetItems(p ? Wartosci(p->zakres) : std::vector<std::string>());
        // Only the display is raised to one column; the stored number is kept and saved as it is.
        r->SetColumns(std::max(1, o.columns));
        r->SetCaption(o.caption);
        // SetItems can create new buttons that Utworz never saw. Installing the filter again on an
        // old one does not make it run twice.
        for (QWidget* c : r->findChildren<QWidget*>())
            c->installEventFilter(this);
        break;
    }
    case R::Uwagi: {
        auto* m = static_cast<QPlainTextEdit*>(w);
        // A plain text edit has no alignment of its own, so it is set through the document's
        // default option.
        QTextOption opcje = m->document()->defaultTextOption();
        opcje.setAlignment(Wyrownanie(o.alignment));
        m->document()->setDefaultTextOption(opcje);
        break;
    }
    case R::Wskaznik: {
        auto* c = static_cast<QCheckBox*>(w);
        c->setText(Q(o.caption));
        // With alignment 0 the right-to-left layout puts the box to the right of its text; other
        // values put it on the left.
        c->setLayoutDirection(o.alignment == 0 ? Qt::RightToLeft : Qt::LeftToRight);
        break;
    }
    default: break;
    }
    // Read-only: every key and mouse event of a control is the page's (see
    // eventFilter); the edits say so themselves too.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(true);
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setReadOnly(true);
}

void TProjektFormatki::Wczytaj(const std::string& tekst, std::int64_t formatka)
{
    Wyczysc();
    // The concepts have to be in place before the loop, which looks up every binding by key.
    CzytajPojecia(formatka);
    for (const TKontrolkaUkladu& k : OdczytajUklad(tekst)) {
        // A stored key that the form no longer has gives an unbound control of the stored kind.
        // With a concept, its type takes part in choosing the kind, so the widget may differ from
        // the stored one.
        const TPojecieFormatki* p = k.kluczPojecia > 0 ? Pojecie(k.kluczPojecia) : nullptr;
        const R rodzaj = p ? RodzajDlaPojecia(k.rodzaj, p->Typ()) : k.rodzaj;
        QWidget* w = Utworz(rodzaj);
        TOpisKontrolki& o = opisy_.at(w);
        o.pojecie = p ? p->klucz : 0;
        o.caption = k.caption;
        o.autoSize = k.autoSize;
        o.alignment = k.alignment;
        o.columns = k.columns;
        // A bound radio group or check box without a stored caption shows
        // the concept's name.
        if (p && o.caption.empty() && (rodzaj == R::Przelacznik || rodzaj == R::Wskaznik))
            o.caption = p->nazwa;
        // The geometry is set before Opisz, so an auto-sized label ends with the size of its text
        // and not the stored one.
        w->setGeometry(k.left, k.top, k.width, k.height);
        Opisz(w);
    }
}

std::string TProjektFormatki::Tekst()
{
    if (obszar_) {
        obszar_->horizontalScrollBar()->setValue(0);
        obszar_->verticalScrollBar()->setValue(0);
    }
    std::vector<TKontrolkaUkladu> out;
    for (QWidget* w : Kontrolki()) {
        const TOpisKontrolki& o = opisy_.at(w);
        TKontrolkaUkladu k;
        k.rodzaj = o.rodzaj;
        k.left = w->x();
        k.top = w->y();
        k.width = w->width();
        k.height = w->height();
        // Labels are written without a concept even if their entry holds one.
        if (const TPojecieFormatki* p = Pojecie(o.pojecie); p && o.rodzaj != R::Etykieta) {
            k.kluczPojecia = static_cast<int>(p->klucz);
            k.polaZmienna = p->ident;
        }
        k.caption = o.caption;
        k.autoSize = o.autoSize;
        k.alignment = o.alignment;
        k.columns = o.columns;
        k.text = o.rodzaj == R::Etykieta ? std::string() : w->toolTip().toStdString();
        out.push_back(std::move(k));
    }
    return TekstUkladu(out);
}

// Rounded when stored, so PunktWstawienia already returns the point on the grid.
void TProjektFormatki::UstawPunktWstawienia(int x, int y) { punkt_ = PunktNaSiatce(x, y); }

QWidget* TProjektFormatki::Nowa(TRodzajKontrolki rodzaj)
{
    QWidget* w = Utworz(rodzaj);
    TOpisKontrolki& o = opisy_.at(w);
    if (rodzaj == R::Etykieta)
        o.caption = "Etykieta";
    else if (rodzaj == R::Przelacznik || rodzaj == R::Wskaznik)
        o.caption = NazwaRodzaju(rodzaj);
    // A new control never starts left of or above the page, where it could not be reached.
    w->move(std::max(0, punkt_.x), std::max(0, punkt_.y));
    w->resize(rodzaj == R::Uwagi ? QSize(240, 64) : rodzaj == R::Przelacznik ? QSize(240, 48) : QSize(120, 24));
    Opisz(w);
    SetZmieniony(true);
    Wybierz(w, rodzaj != R::Etykieta);
    return w;
}

// The widget is touched only after it is found in the map, so null or an unregistered pointer
// gives an empty title.
std::string TProjektFormatki::Tytul(QWidget* w) const
{
    const auto it = opisy_.find(w);
    if (it == opisy_.end())
        return {};
    return it->second.rodzaj == R::Etykieta ? it->second.caption : w->toolTip().toStdString();
}

// Labels and unregistered widgets are left alone. An unknown key ends as 0, because Opisz resets
// it.
void TProjektFormatki::Powiaz(QWidget* w, std::int64_t pojecie)
{
    TOpisKontrolki* o = Opis(w);
    if (!o || o->rodzaj == R::Etykieta)
        return;
    o->pojecie = pojecie;
    const TPojecieFormatki* p = Pojecie(pojecie);
    // The caption follows the binding in both directions; on unbinding it returns to the name of
    // the kind, so the old concept's name does not remain.
    if (o->rodzaj == R::Przelacznik || o->rodzaj == R::Wskaznik)
        o->caption = p ? p->nazwa : NazwaRodzaju(o->rodzaj);
    Opisz(w);
    SetZmieniony(true);
}

// Uses the concepts as last read, so call CzytajPojecia first after editing one. If the concept is
// gone, its controls become unbound but keep their captions. The changed flag is not set here.
void TProjektFormatki::OpiszPowiazane(std::int64_t pojecie)
{
    for (QWidget* w : WykazPol(pojecie)) {
        TOpisKontrolki& o = opisy_.at(w);
        if (const TPojecieFormatki* p = Pojecie(pojecie); p && (o.rodzaj == R::Przelacznik || o.rodzaj == R::Wskaznik))
            o.caption = p->nazwa;
        Opisz(w);
    }
}

void TProjektFormatki::UstawTekstEtykiety(QWidget* w, const std::string& tekst)
{
    if (TOpisKontrolki* o = Opis(w); o && o->rodzaj == R::Etykieta) {
        // An empty text falls back to the caption that Nowa gives, so the label does not vanish
        // from the page.
        o->caption = tekst.empty() ? "Etykieta" : tekst;
        Opisz(w);
        SetZmieniony(true);
    }
}

// Only labels act on this setting. Switching it off keeps the present size, since Opisz never
// restores an earlier one.
void TProjektFormatki::UstawAutoSize(QWidget* w, bool on)
{
    if (TOpisKontrolki* o = Opis(w)) {
        o->autoSize = on;
        Opisz(w);
        SetZmieniony(true);
    }
}

// Labels, memos and check boxes show the alignment; for other kinds it is only stored and saved.
void TProjektFormatki::UstawWyrownanie(QWidget* w, int wyrownanie)
{
    if (TOpisKontrolki* o = Opis(w)) {
        o->alignment = wyrownanie;
        Opisz(w);
        SetZmieniony(true);
    }
}

void TProjektFormatki::UstawKolumny(QWidget* w, int kolumny)
{
    if (TOpisKontrolki* o = Opis(w)) {
        o->columns = kolumny;
        Opisz(w);
        SetZmieniony(true);
    }
}

void TProjektFormatki::Usun(QWidget* w)
{
    if (!Opis(w))
        return;
    if (cien_ && cien_->Kontrolka() == w)
        ZwolnijCien();
    if (wybrana_ == w)
        wybrana_ = nullptr;
    // The entry goes before the widget is hidden, so events caused by hiding no longer find a
    // control. Deletion is postponed because the request can come from the widget's own key event,
    // through eventFilter and GdyUsun.
    opisy_.erase(w);
    w->deleteLater();
    w->hide();
    SetZmieniony(true);
    if (GdyWybor)
        GdyWybor(nullptr);
}

void TProjektFormatki::DopasujCien()
{
    if (cien_)
        cien_->Dopasuj();
}

bool TProjektFormatki::Zmieniony() const { return obszar_ && obszar_->ZmianyProjektu(); }

// The flag itself lives in the scroll box. GdyZmiana is called each time it is set, even if it was
// set before, and not when it is cleared.
void TProjektFormatki::SetZmieniony(bool on)
{
    if (!obszar_)
        return;
    obszar_->SetZmianyProjektu(on);
    if (on && GdyZmiana)
        GdyZmiana();
}

void TProjektFormatki::ZwolnijCien()
{
    // Deferred deletion lets the overlay be released while one of its own handlers is running;
    // hiding removes it from view at once.
    if (cien_)
        cien_->deleteLater(), cien_->hide();
    cien_ = nullptr;
}

// The overlay is built anew on every call, even for the same control. Null only clears the
// selection. The listener is called last, with the overlay already in place.
void TProjektFormatki::Wybierz(QWidget* w, bool zCieniem)
{
    wybrana_ = w;
    ZwolnijCien();
    if (w) {
        cien_ = new TCienOkna(w, zCieniem);
        // The overlay keeps the menu that is set now; assigning MenuStrony later affects only the
        // next selection.
        cien_->WpiszMenu(MenuStrony);
        cien_->GdyZmiana = [this] {
            SetZmieniony(true);
            if (GdyWybor)
                GdyWybor(wybrana_);
        };
    }
    if (GdyWybor)
        GdyWybor(w);
}

// Serves the drag that begins on a label itself; drags that begin on the overlay are finished in
// its own release handler.
void TProjektFormatki::Przesun(QWidget* w, QPoint d)
{
    const auto p = PolozeniePoPrzesunieciu(w->x(), w->y(), d.x(), d.y());
    if (!p)
        return;
    w->move(p->x, p->y);
    if (cien_)
        cien_->Dopasuj();
    SetZmieniony(true);
    if (GdyWybor)
        GdyWybor(w);
}

bool TProjektFormatki::eventFilter(QObject* obj, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(obj);
    if (!widget)
        return false;
    const QEvent::Type t = event->type();
    if (t == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier && wybrana_ && GdyUsun) {
            GdyUsun();
            return true;
        }
        // Keys meant for a control are swallowed so that they cannot change its value; those of
        // the page go on as usual.
        return widget != strona_;
    }
    if (widget == strona_) {
        if (t == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::RightButton) {
                const QPoint p = m->position().toPoint();
                // The point is in page coordinates, ready for a control that Nowa creates from the
                // menu.
                UstawPunktWstawienia(p.x(), p.y());
                if (MenuStrony)
                    MenuStrony->popup(m->globalPosition().toPoint());
                return true;
            }
        }
        return false;
    }
    // The control the event is for (a radio button belongs to its group).
    QWidget* w = widget;
    while (w && !opisy_.count(w))
        w = w->parentWidget();
    if (!w || w == strona_)
        return false;
    const TOpisKontrolki& o = opisy_.at(w);
    // While a concept is being edited a left press is swallowed without selecting, but the menu
    // still opens.
    const bool zablokowane = EdycjaPojecia && EdycjaPojecia();
    switch (t) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        // Unlike a right click on the bare page, this one leaves the insertion point as it was.
        if (m->button() == Qt::RightButton) {
            if (MenuStrony)
                MenuStrony->popup(m->globalPosition().toPoint());
            return true;
        }
        if (m->button() != Qt::LeftButton || m->modifiers() != Qt::NoModifier || zablokowane)
            return true;
        strona_->setFocus();
        // Qt keeps sending the mouse to the widget that was pressed, so the new overlay misses
        // this first drag. A label is therefore followed here until release, while other controls
        // are only selected and move from the next press.
        if (o.rodzaj == R::Etykieta) {
            Wybierz(w, false);
            przesuwana_ = w;
            startEtykiety_ = m->globalPosition().toPoint();
        } else {
            Wybierz(w, true);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton && przesuwana_ == w) {
            przesuwana_ = nullptr;
            Przesun(w, m->globalPosition().toPoint() - startEtykiety_);
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    case QEvent::FocusIn:
        // Focus gained without a click selects as well. The test against wybrana_ avoids
        // rebuilding the overlay, and the event goes on so the control really gets the focus.
        if (o.rodzaj != R::Etykieta && !zablokowane && wybrana_ != w)
            Wybierz(w, true);
        return false;
    default:
        return false;
    }
}

} // namespace qel
