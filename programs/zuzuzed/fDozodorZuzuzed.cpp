/*
 * Turns the office's visit form into the one a treatment or diagnostic room uses, by reworking the
 * finished base form instead of building a new one. The constructor finds inherited controls and
 * actions by name and hides, moves or withdraws them. Later the settings and rights calls read the
 * room's full-data setting and its rights group; UkladStron turns that setting into visible tabs
 * and is applied again after each form state test. The function at the end makes the room's forms
 * creatable by class name.
 */
#include "fDozodorZuzuzed.h"
#include "fZleceniaZuzuzed.h"
#include "fProceduryZuzuzed.h"
#include "dSystem.h"

#include "GrupaZakladuFormatki.h"
#include "oDaneWizytyPrzychodni.h"
#include "QelActions.h"
#include "QelMenuItems.h"
#include "oVovarevared.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QGroupBox>
#include <QMenu>
#include <QTabWidget>

#include <utility>

namespace qel::zuzuzed {

// The base constructor runs first, so the controls looked up here come from it. The two laboratory
// actions are withdrawn before UtworzMenuPodreczne, whose items take their first visibility from
// Oferowana.
TfrmDozodor::TfrmDozodor(QWidget* parent) : qel::TfrmDozodor(parent)
{
    GrupaWyboruOsoby.clear();
    ZamkniecieZleceniaNowejWizyty = true;
    strony_ = Kontrolka<QTabWidget>("pcStrony");
    // No laboratory orders or results in a room's visit.
    for (const char* nazwa : {"actBadaniaLaboratorium", "qelWynikiLabDoKarty"})
        Oferuj(Akcja(nazwa), false);
    UtworzMenuPodreczne();
    UkladDanychPrzyjeciowych();
    UkladICF();
    PanelWizyty();
    // The side panel holds the visit's buttons only: no summary lines of
    // diagnoses and procedures, no advice scopes.
    if (QWidget* panel = Kontrolka<QWidget>("pnlWizyta")) {
        for (const char* nazwa : {"edRozpoznania", "edProcedury"})
            if (auto* w = panel->findChild<QWidget*>(nazwa))
                w->hide();
        for (QGroupBox* g : panel->findChildren<QGroupBox*>())
            if (g->title() == QStringLiteral("Zakres porady"))
                g->hide();
    }
    // No tumour classification either: its fields and their labels go.
    if (QWidget* icf = Kontrolka<QWidget>("tsICF")) {
        // Collected once for all the fields: a label is known only to the form layout that holds
        // its field, and labelForField gives null in the others.
        const auto uklady = icf->findChildren<QFormLayout*>();
        for (const char* nazwa : {"edNWT_I_STADIUM", "edNWT_I_WYNIK", "edNWT_I_NAZWA", "edNWT_STOPIEN", "edNWT_TUMOR",
                                  "edNWT_NODULES", "edNWT_METASTASES", "edNWT_TIS"}) {
            QWidget* pole = icf->findChild<QWidget*>(nazwa);
            if (!pole)
                continue;
            for (QFormLayout* f : uklady)
                if (QWidget* etykieta = f->labelForField(pole))
                    etykieta->hide();
            pole->hide();
        }
    }
}

namespace {

// The row of the form layout whose label reads the text; -1 when none.
int WierszEtykiety(const QFormLayout& pola, const QString& etykieta)
{
    for (int i = 0; i < pola.rowCount(); ++i)
        if (QLayoutItem* e = pola.itemAt(i, QFormLayout::LabelRole))
            if (auto* l = qobject_cast<QLabel*>(e->widget()); l && l->text() == etykieta)
                return i;
    return -1;
}

// The item of the box layout holding the widget, directly or in a nested
// layout; -1 when none.
int PozycjaWUkladzie(QBoxLayout& uklad, QWidget* w)
{
    for (int i = 0; i < uklad.count(); ++i) {
        QLayoutItem* item = uklad.itemAt(i);
        // A nested layout is asked for its own items only, so a widget two layouts down is not
        // found and yields -1.
        if (item->widget() == w || (item->layout() && item->layout()->indexOf(w) >= 0))
            return i;
    }
    return -1;
}

// The box layout of the page the widget lies on; null when none.
QBoxLayout* UkladStrony(QWidget* w)
{
    QWidget* strona = w ? w->parentWidget() : nullptr;
    return strona ? qobject_cast<QBoxLayout*>(strona->layout()) : nullptr;
}

} // namespace

void TfrmDozodor::UkladDanychPrzyjeciowych()
{
    QWidget* data = Kontrolka<QWidget>("dtPrzData");
    QWidget* podstawa = Kontrolka<QWidget>("pnlPodstawaPrzyjecia");
    QBoxLayout* uklad = UkladStrony(data);
    if (!uklad || !podstawa)
        return;
    QFormLayout* pola = nullptr;
    // The date's form layout is nested in the page's layout, so each form layout under the page is
    // asked whether it holds the date.
    for (QFormLayout* f : data->parentWidget()->findChildren<QFormLayout*>())
        if (f->indexOf(data) >= 0)
            pola = f;
    if (!pola)
        return;
    // The test > 1 leaves out both a missing row (-1) and one already at 0 or 1. A row found at 4
    // is taken out and put back as row 1, and the rows between move down by one.
    if (const int numery = WierszEtykiety(*pola, QStringLiteral("Nr księgi / NFZ")); numery > 1) {
        QFormLayout::TakeRowResult wiersz = pola->takeRow(numery);
        QWidget* etykieta = wiersz.labelItem->widget();
        // takeRow hands over both items and keeps their widgets. The label's item is a mere
        // wrapper and insertRow makes a new one; the field's item is the nested layout itself and
        // goes back in, so it must not be deleted.
        delete wiersz.labelItem;
        pola->insertRow(1, etykieta, wiersz.fieldItem->layout());
    }
    if (const int psych = WierszEtykiety(*pola, QStringLiteral("Diagn.psychiatryczna")); psych >= 0)
        pola->setRowVisible(psych, false);
    if (QWidget* informacja = Kontrolka<QWidget>("chkInformacjaDlaKierujacego"))
        pola->setRowVisible(informacja, false);
    // Removed before the date's position is looked up, because the removal may shift the indices.
    // With the date's layout at 0 the basis goes in at 1.
    uklad->removeWidget(podstawa);
    uklad->insertWidget(PozycjaWUkladzie(*uklad, data) + 1, podstawa);
}

void TfrmDozodor::UkladICF()
{
    QWidget* uwagi = Kontrolka<QWidget>("mmUWAGI");
    QWidget* icf = Kontrolka<QWidget>("mmICF");
    QBoxLayout* uklad = UkladStrony(uwagi);
    if (!uklad || !icf)
        return;
    // Below 1 the memo is either not in this layout or has no item above it to take as its label.
    const int memo = PozycjaWUkladzie(*uklad, uwagi);
    if (memo < 1)
        return;
    // The notes and their label above them move below the codes.
    QLayoutItem* pole = uklad->takeAt(memo);
    // The higher index was taken first, so memo - 1 still points at the label. With the label at
    // 0, notes 1, a codes label 2 and codes 3, both removals leave the codes at 1; the label then
    // goes in at 2 and the notes at 3.
    QLayoutItem* etykieta = uklad->takeAt(memo - 1);
    const int kody = PozycjaWUkladzie(*uklad, icf);
    uklad->insertItem(kody + 1, etykieta);
    uklad->insertItem(kody + 2, pole);
}

// Buttons are matched to actions by caption, so one whose text differs from its action's is not
// moved to the top.
void TfrmDozodor::PanelWizyty()
{
    for (const char* nazwa : {"actZalaczniki", "actBadaniaLaboratorium", "actKartaPacjenta"})
        if (TQelCustomAction* a = Akcja(nazwa))
            BezPrzycisku(a);
    QWidget* panel = Kontrolka<QWidget>("pnlWizyta");
    auto* uklad = panel ? qobject_cast<QBoxLayout*>(panel->layout()) : nullptr;
    if (!uklad)
        return;
    int pozycja = 0;
    for (const char* nazwa : {"actUtworzWizyte", "actZapisz", "actAnuluj", "actUsun"}) {
        TQelCustomAction* a = Akcja(nazwa);
        for (QPushButton* b : panel->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            if (a && b->text() == a->text()) {
                // pozycja advances only on a match, so a missing button leaves no gap in the
                // order.
                uklad->removeWidget(b);
                uklad->insertWidget(pozycja++, b);
            }
    }
}

void TfrmDozodor::UtworzMenuPodreczne()
{
    QMenu* menu = Kontrolka<QMenu>("pmGlowne");
    if (!menu)
        return;
    menu->clear();
    const std::pair<const char*, const char*> pozycje[] = {
        {"actUtworzWizyte", "Utwórz wizytę"}, {"actZapisz", "&Zapisz zmiany"}, {"actAnuluj", "Anuluj zmiany"},
        {"actUsun", "Usuń wizytę"}, {"", ""}, {"actUtworzCykl", ""}, {"actDolaczCykl", ""}, {"actEdytujCykl", ""},
        {"actOdlaczCykl", ""}, {"", ""}, {"actPodlaczEWUS", ""}, {"actPoprzednieUbezpieczenie", ""},
        {"actUprawnienia", ""}, {"", ""}, {"actKartaPacjenta", ""}, {"actDolaczDoKarty", ""}, {"", ""},
        {"actPowtornaWizyta", ""}, {"", ""}, {"actHistoriaNFZ", ""}, {"actBledyPortalu", ""}, {"", ""},
        {"actAnulujWizyte", ""}};
    // An empty name gives a separator, and so does a name for which no action is found. An empty
    // title takes the action's own text.
    for (const auto& [nazwa, tytul] : pozycje) {
        TQelCustomAction* a = *nazwa ? Akcja(nazwa) : nullptr;
        if (!a) {
            menu->addSeparator();
            continue;
        }
        QAction* p = AddActionMenuItem(menu, a, *tytul ? QString::fromUtf8(tytul) : a->text());
        p->setObjectName(a->objectName() + "_menu");
        p->setVisible(a->isVisible() && Oferowana(a));
        // The item depends on both the action's visibility and its offer, so it is worked out
        // again at each change. With p as context object the connection ends when the item is
        // destroyed.
        connect(a, &QAction::changed, p, [this, a, p] { p->setVisible(a->isVisible() && Oferowana(a)); });
    }
}

void TfrmDozodor::UstawieniaDozodoru()
{
    qel::TfrmDozodor::UstawieniaDozodoru();
    auto* obj = dynamic_cast<TobjPrzychodni*>(ParamObject());
    if (!obj)
        return;
    // Read before UkladStron, which decides two of the tabs by it.
    pelneDane_ = UstawienieZakladu(obj, "PelnDaneZuzuzed");
    if (strony_)
        strony_->setCurrentIndex(strony_->indexOf(Kontrolka<QWidget>("tsDanePrzyjeciowe")));
    UkladStron();
    SetUserState("KARTAPAC", PrawoKartyPacjenta(GrupaPrawPokoju(GrupaZakladuSesji(obj)).Zakladka));
}

void TfrmDozodor::ActionListQelTestForm()
{
    qel::TfrmDozodor::ActionListQelTestForm();
    // Applied after the base test, so that the room's choice of tabs has the last word.
    UkladStron();
}

void TfrmDozodor::UkladStron()
{
    QTabWidget* strony = strony_;
    if (!strony)
        return;
    const std::pair<const char*, bool> widoczne[] = {
        {"tsDanePrzyjeciowe", true}, {"tsRozpoznanie", pelneDane_}, {"tsObserwacje", pelneDane_}, {"tsICF", true}};
    for (int i = 0; i < strony->count(); ++i) {
        // A page missing from the table is hidden too, so a further page of the base form stays
        // out of sight until it is listed there.
        const std::string nazwa = strony->widget(i)->objectName().toStdString();
        bool widoczna = false;
        for (const auto& [strona, tak] : widoczne)
            if (nazwa == strona)
                widoczna = tak;
        strony->setTabVisible(i, widoczna);
        if (nazwa == "tsICF")
            strony->setTabText(i, QStringLiteral("Klasyfikacja ICF i uwagi"));
    }
    if (!strony->isTabVisible(strony->currentIndex()))
        strony->setCurrentIndex(0);
}

void TfrmDozodor::SetUserRights(const UserRightsRequest& request)
{
    const GrupaPraw grupa = GrupaPrawPokoju(GrupaZakladuSesji(ParamObject()));
    grupaPokoju_ = grupa.TypDotyczy;
    // The group goes into the action list first, since PrawaGrupyZakladu takes that list to form
    // the request handed to the base.
    ZapiszGrupePraw(*ActionList(), grupa);
    qel::TfrmDozodor::SetUserRights(PrawaGrupyZakladu(*ActionList(), request));
}

void ZarejestrujWizytePokoju()
{
    // Inside this namespace the unqualified class names mean the room's classes, while the strings
    // are the office forms' names.
    RegisterFormFactory("TfrmZleceniaDozodoru", [] { return new TfrmZleceniaDozodoru(); });
    // A room's visit keeps no attachments of its own.
    RegisterFormFactory("TfrmDozodor", [] { return new TfrmDozodor(); });
    RegisterFormFactory("TfrmProceduryDozodoru", [] {
        auto* forma = new TfrmProceduryDozodoru();
        // Without a system module the flag keeps the form's own default.
        if (TdmSystem* system = dmSystem())
            forma->PolaczonaBazaDokumentow = BazaDokumentowPodlaczona(*system);
        return forma;
    });
}

} // namespace qel::zuzuzed
