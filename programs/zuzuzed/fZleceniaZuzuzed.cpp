#include "fZleceniaZuzuzed.h"

#include "GrupaZakladuFormatki.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "dZlecenia.h"
#include "oVovarevared.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace qel::zuzuzed {

namespace {

// The office's orders to other units, its referral and its exchange, none
// of which a room offers.
constexpr const char* kPrzyciskiBiura[] = {"btNaBadanie", "btNaZabieg",   "btDolaboratorium",
                                           "btNaIzbe",    "btSkierowanie", "btAP_kolce"};

} // namespace

TfrmZleceniaDozodoru::TfrmZleceniaDozodoru(QWidget* parent) : qel::TfrmZleceniaDozodoru(parent)
{
    setWindowTitle(QString::fromUtf8(kTytul));
    rgRodzaj->hide();
    // The P1 mark, the series and the order's description go untitled (a
    // blank title: an empty one would show the field's name).
    grdZlecenia->SetColumns({{"P1", " "},
                             {"DATA", "Z dnia"},
                             {"NA_KIEDY", "Na kiedy"},
                             {"OpisSerii", " "},
                             {"OpisZlecenia", " "},
                             {"wyk_NazwaZakladu", "Gdzie"},
                             {"Do_OsobyNazwImie", "Do kogo"},
                             {"OpisSkierowania", "Skierowanie"}});

    // "Nowe zlecenie" goes to this room: no menu of units behind it.
    TQelAction* nowe = actRodzaje[0];
    nowe->setText(QStringLiteral("Nowe zlecenie"));
    nowe->SetActionStates("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nJESTPACJENT\nJESTPOBYT\n!DOZODOREDIT\n!ANULOWANAWIZYTA\n"
                          "[USER]\nEDIT");
    nowe->OnExecute = [this](TQelAction&) { ZlecenieDoDozodoru(); };
    if (auto* b = findChild<QPushButton*>("btDoDozodoru")) {
        b->setMenu(nullptr);
        b->setText(nowe->text());
    }
    for (const char* nazwa : kPrzyciskiBiura)
        if (auto* b = findChild<QPushButton*>(nazwa))
            b->hide();
    TylkoAkcjePokoju();

    // The side panel: "Dane zlecenia", "Nowe zlecenie", "Usuń".
    int pozycja = 0;
    for (const char* nazwa : {"btOpisZlecenia", "btDoDozodoru", "btUsun"}) {
        auto* b = findChild<QPushButton*>(nazwa);
        if (!b)
            continue;
        for (QBoxLayout* uklad : findChildren<QBoxLayout*>())
            if (uklad->indexOf(b) >= 0) {
                uklad->removeWidget(b);
                uklad->insertWidget(pozycja++, b);
                break;
            }
    }

    // The list's pop-up menu in place of the office's.
    menuPokoju_ = new QMenu(this);
    menuPokoju_->setObjectName("pmGridPokoju");
    for (auto [akcja, tytul] : std::initializer_list<std::pair<TQelAction*, const char*>>{
             {nowe, "Nowe zlecenie"}, {actOpisZlecenia, "Dane zlecenia"}, {actUsun, "Usuń zlecenie"}})
        AddActionMenuItem(menuPokoju_, akcja, QString::fromUtf8(tytul));
    disconnect(grdZlecenia, &QWidget::customContextMenuRequested, this, nullptr);
    connect(grdZlecenia, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menuPokoju_->popup(grdZlecenia->viewport()->mapToGlobal(p)); });
}

void TfrmZleceniaDozodoru::TylkoAkcjePokoju()
{
    for (std::size_t i = 1; i < actRodzaje.size(); ++i)
        actRodzaje[i]->setVisible(false);
    actSkierowanie->setVisible(false);
    actAP_kolce->setVisible(false);
}

void TfrmZleceniaDozodoru::Install()
{
    const bool pierwsza = !Installed();
    qel::TfrmZleceniaDozodoru::Install();
    // The office's install shows its hospital orders where there is a
    // hospital; a room keeps to its own.
    TylkoAkcjePokoju();
    if (pierwsza && FobjPrzychodni) {
        // The issue period starts at today.
        const TDateTime dzis = FobjPrzychodni->Dzis();
        FobjPrzychodni->FieldByName("DataOdZlecenDozodoru").SetAsDateTime(dzis);
        dtOd->SetDate(dzis);
        ZmianaWarunkow();
    }
}

void TfrmZleceniaDozodoru::SetUserRights(const UserRightsRequest& request)
{
    SetGrupaZakladu(GrupaPrzedInstalacja(Arguments(), ParamObject()));
    qel::TfrmZleceniaDozodoru::SetUserRights(PrawaGrupyZakladu(*ActionList(), request));
}

void TfrmZleceniaDozodoru::ActionListQelTestForm()
{
    qel::TfrmZleceniaDozodoru::ActionListQelTestForm();
    // The list follows the visit's stay: made, changed or chosen again, its
    // orders are read anew (that re-runs this test).
    if (FobjPrzychodni && Installed() && !odswiezanie_ && FobjPrzychodni->Pobyt() != pobytListy_) {
        pobytListy_ = FobjPrzychodni->Pobyt();
        odswiezanie_ = true;
        try {
            ZmianaWarunkow();
        } catch (...) {
            odswiezanie_ = false;
            throw;
        }
        odswiezanie_ = false;
        return;
    }
    TQelClientDataSet* z = FdmZlecenia ? &FdmZlecenia->Zlecenia : nullptr;
    const bool zlecenie = FobjPrzychodni && Installed() && z && Biezacy(*z);
    bool doRealizacji = false;
    if (zlecenie && TrimmedTextIfPresent(*z, "STAN") == "D")
        doRealizacji = TrimmedTextIfPresent(*z, "TYP") == "S" ||
                       DateOf(FieldDateIfPresent(*z, "NA_KIEDY")) >= FobjPrzychodni->Dzis();
    SetFormState("ZLECENIEDOREALIZACJI", doRealizacji);
}

void TfrmZleceniaDozodoru::OpisZlecenia()
{
    if (FobjPrzychodni && FobjPrzychodni->EdycjaDozodoru())
        throw Error("Najpierw proszę zakończyć lub anulować edycję");
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    if (!Biezacy(z))
        return;
    const std::string typ = TrimmedText(z, "TYP");
    if (typ == "G" || typ == "A" || typ == "T")
        qel::TfrmZleceniaDozodoru::OpisZlecenia();
}

void TfrmZleceniaDozodoru::ZlecenieDoDozodoru()
{
    const std::string& grupa = GrupaZakladu();
    const char* typ = grupa == "D" ? "G" : grupa == "Z" ? "A" : "B";
    NoweZlecenieDoJednostki(FobjPrzychodni->Zaklad(), typ);
}

} // namespace qel::zuzuzed
