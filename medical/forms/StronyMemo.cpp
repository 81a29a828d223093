#include "StronyMemo.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

bool TMemoAkcjaQt::AlterReadOnly() const { return akcja_ && akcja_->AlterReadOnly(); }
bool TMemoAkcjaQt::QelActionActive() const { return akcja_ && akcja_->QelActionActive(); }

TStronyMemo::~TStronyMemo() = default;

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
    QObject::disconnect(box, &QWidget::customContextMenuRequested, nullptr, nullptr);
    if (!menu) {
        box->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    box->setContextMenuPolicy(Qt::CustomContextMenu);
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
    const TQelParamList opis(s.opis);
    int utworzone = 0;
    int prawa = 0, dol = 0;
    for (int i = 0; i < opis.Count(); ++i) {
        const std::string sekcja = opis.SectionName(i);
        auto tekst = [&](const char* klucz) { return opis.ReadAsString(sekcja, klucz); };
        auto liczba = [&](const char* klucz) { return opis.ReadAsInteger(sekcja, klucz, 0); };
        const std::string typ = UpperName(Trim(tekst("TypPola")));
        TOpisPojecia* p = s.Pojecie(liczba("KluczPojecia"));
        if (typ != "TTEXT" && !p)
            throw Error("Brak odwołania do pola danych w kontrolce " + sekcja + " na stronie " + s.nazwa);
        const bool autoSize = opis.ReadAsBoolean(sekcja, "AutoSize", false);
        const int wyrownanie = liczba("Alignment");
        QWidget* kontrolka = nullptr;
        bool sumaTylkoDoOdczytu = false;
        if (typ == "TTEXT") {
            auto* t = new TQelLabel(wnetrze);
            t->SetCaption(tekst("Caption"));
            t->setAlignment(wyrownanie == 1 ? Qt::AlignRight : (wyrownanie == 2 ? Qt::AlignHCenter : Qt::AlignLeft));
            kontrolka = t;
        } else if (typ == "TDBMPOLE" && p->Typ() == 'D') {
            auto* d = new TQelDBDate(wnetrze);
            d->SetDataSource(dane, p->pole);
            kontrolka = d;
        } else if (typ == "TDBMPOLE") {
            auto* e = new TQelDBEdit(wnetrze);
            e->SetDataSource(dane, p->pole);
            e->SetAutoSize(autoSize);
            if (p->WynikSumowania) {
                e->SetReadOnly(true);
                e->SetLockable(false);
                sumaTylkoDoOdczytu = true;
            }
            kontrolka = e;
        } else if (typ == "TDBMWYBOR") {
            auto* c = new TQelDBComboBox(wnetrze);
            c->SetLocalDictionary(p->zakres);
            c->SetDataSource(dane, p->pole);
            kontrolka = c;
        } else if (typ == "TDBMPRZELACZNIK") {
            auto* r = new TQelDBRadioGroup(wnetrze);
            r->SetLocalDictionary(p->zakres);
            r->LocalRefresh();
            r->SetDataSource(dane, p->pole);
            r->SetCaption(tekst("Caption"));
            r->SetColumns(liczba("Columns"));
            kontrolka = r;
        } else if (typ == "TDBMNOTES") {
            auto* m = new TQelDBMemo(wnetrze);
            m->SetDataSource(dane, p->pole);
            m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            kontrolka = m;
        } else if (typ == "TDBMWSKAZNIK") {
            auto* c = new TQelDBCheckBox(wnetrze);
            c->SetDataSource(dane, p->pole);
            c->SetCaption(tekst("Caption"));
            // The caption stands on the side the alignment names.
            c->SetAlignment(wyrownanie == 0 ? Qt::RightToLeft : Qt::LeftToRight);
            kontrolka = c;
        } else {
            continue;
        }
        kontrolka->setGeometry(liczba("Left"), liczba("Top"), liczba("Width"), liczba("Height"));
        if (typ == "TTEXT" && autoSize)
            kontrolka->adjustSize();
        if (!sumaTylkoDoOdczytu)
            SetControlReadOnly(kontrolka, edytor.ReadOnly());
        prawa = std::max(prawa, kontrolka->geometry().right() + 1);
        dol = std::max(dol, kontrolka->geometry().bottom() + 1);
        ++utworzone;
    }
    wnetrze->resize(prawa, dol);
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
