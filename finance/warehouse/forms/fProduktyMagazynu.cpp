/*
 * Builds the materials card in code and connects it to two data sets of the product facade: the
 * product itself and the index (group) it belongs to. The constructor makes the unbound fields on
 * tsOpis, and the first Install binds them once the base class has supplied FProduktyMagazynu.
 * Drukuj hands the warehouse facade to the stock printout and limits it to the two product
 * reports.
 */
#include "fProduktyMagazynu.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "dProduktyMagazynu.h"
#include "dStanyMagazynowe.h"
#include "oFinanse.h"
#include "oMagazynu.h"
#include "ptmpStanyMagazynowe.h"

#include <QFormLayout>
#include <QLabel>

namespace qel {

TfrmProduktyMagazynu::TfrmProduktyMagazynu(QWidget* parent) : TfrmProduktyMagazynuTemplate(parent)
{
    setObjectName("frmProduktyMagazynu");
    setWindowTitle(QStringLiteral("Produkty magazynu - indeksy towarowe"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "KARTOTEKI");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PRODUKTYMAG");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");

    auto* uklad = new QFormLayout(tsOpis);
    // Both helpers parent the control to tsOpis, which then owns it, and append a form row, so the
    // order of the calls below is the order on screen.
    auto edycja = [this, uklad](const char* nazwa, const char* etykieta) {
        auto* e = new TQelDBEdit(tsOpis);
        e->setObjectName(nazwa);
        uklad->addRow(new QLabel(QString::fromUtf8(etykieta), tsOpis), e);
        return e;
    };
    auto slownik = [this, uklad](const char* nazwa, const char* etykieta, const char* nazwaSlownika) {
        auto* c = new TQelDBComboBox(tsOpis);
        c->setObjectName(nazwa);
        c->SetDictionary(nazwaSlownika);
        uklad->addRow(new QLabel(QString::fromUtf8(etykieta), tsOpis), c);
        return c;
    };
    NAZWA = edycja("NAZWA", "Nazwa grupy");
    SYMBOL = edycja("SYMBOL", "Symbol");
    GRUPA = slownik("GRUPA", "Rodzaj", "GrupyMaterialow");
    JM = slownik("JM", "JM grupy", "JednostkiMiaryMaterialow");
    NAZWA_HANDLOWA = edycja("NAZWA_HANDLOWA", "Nazwa handlowa");
    OPIS = edycja("OPIS", "Opis");
    PRODUCENT = edycja("PRODUCENT", "Producent");
    KOD_KRESKOWY = edycja("KOD_KRESKOWY", "Kod kreskowy");
    JM_EWID = slownik("JM_EWID", "Jednostka ewidencyjna", "JednostkiMiaryMaterialow");
    ILOSC_J_MIARY = edycja("ILOSC_J_MIARY", "Ilość w jednostce");
    JM_OPAK = slownik("JM_OPAK", "Opakowanie", "Opakowania");
    ILOSC_W_OPAK = edycja("ILOSC_W_OPAK", "Ilość w opakowaniu");

    // Columns for the stock grid that the base class provides; the field names must exist in
    // whatever data set that grid shows.
    grStany->SetColumns({{"NAZWAZAKLADU", "Jednostka"},
                         {"SERIA", "Seria"},
                         {"DATA_WAZNOSCI", "Ważność do"},
                         {"ILOSC", "Ilość"},
                         {"OpisJM_ewid", "JM"},
                         {"IloscOpak", "Opakowań"},
                         {"WARTOSC", "Wartość"}});
}

TfrmProduktyMagazynu::~TfrmProduktyMagazynu() = default;

void TfrmProduktyMagazynu::Install()
{
    // Read before the base call so that it describes the state on entry. The bindings below must
    // wait for the base Install, and a repeated Install stops after it, leaving the existing
    // bindings alone.
    const bool pierwszy = !Installed();
    TfrmProduktyMagazynuTemplate::Install();
    if (!pierwszy)
        return;
    TQelClientDataSet& produkty = FProduktyMagazynu->Produkty;
    TQelClientDataSet& indeks = FProduktyMagazynu->Indeks;
    OPIS->SetDataSource(&produkty, "OPIS");
    PRODUCENT->SetDataSource(&produkty, "PRODUCENT");
    NAZWA_HANDLOWA->SetDataSource(&produkty, "NAZWA_HANDLOWA");
    KOD_KRESKOWY->SetDataSource(&produkty, "KOD_KRESKOWY");
    JM_EWID->SetDataSource(&produkty, "JM_EWID");
    ILOSC_J_MIARY->SetDataSource(&produkty, "ILOSC_J_MIARY");
    JM_OPAK->SetDataSource(&produkty, "JM_OPAK");
    ILOSC_W_OPAK->SetDataSource(&produkty, "ILOSC_W_OPAK");
    // These four describe the group and come from Indeks, not from Produkty as the ones above do.
    NAZWA->SetDataSource(&indeks, "NAZWA");
    SYMBOL->SetDataSource(&indeks, "SYMBOL");
    GRUPA->SetDataSource(&indeks, "GRUPA");
    JM->SetDataSource(&indeks, "JM");
    // The dictionary boxes are refreshed after they have been bound, once per form.
    for (TQelComboBox* c : {static_cast<TQelComboBox*>(JM_EWID), static_cast<TQelComboBox*>(JM_OPAK),
                            static_cast<TQelComboBox*>(GRUPA), static_cast<TQelComboBox*>(JM)})
        c->LocalRefresh();
}

void TfrmProduktyMagazynu::Drukuj()
{
    FormOptions o;
    o.masterForm = this;
    // The printout template casts this object to TobjMagazynu and throws when the cast fails, so
    // it has to be the warehouse facade.
    o.paramObject = objMagazynu();
    o.args = {std::string("WDP;SPP")};
    // Without a finance facade the unit key is passed as 0.
    o.unitKey = FobjFinanse ? static_cast<int>(FobjFinanse->Zaklad()) : 0;
    o.unitName = FNazwaZakladuOrg;
    ExecuteForm(prnStanyMagazynowe, o);
}

} // namespace qel
