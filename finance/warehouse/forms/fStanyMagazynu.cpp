/*
 * Builds the card of one stock batch and connects it to three data sets: the batch in the
 * warehouse, its product and the product's index (group). The constructor lays out unbound fields
 * on tsOpis and locks the amounts that are not typed in here. The first Install binds the fields
 * after the base class has run; later calls go straight to the base. Drukuj opens the stock
 * printout with the two batch reports.
 */
#include "fStanyMagazynu.h"

#include "QelControls.h"
#include "dProduktyMagazynu.h"
#include "dStanyMagazynowe.h"
#include "oMagazynu.h"
#include "ptmpStanyMagazynowe.h"

#include <QFormLayout>
#include <QLabel>

namespace qel {

TfrmStanyMagazynu::TfrmStanyMagazynu(QWidget* parent) : TfrmStanyMagazynuTemplate(parent)
{
    setObjectName("frmStanyMagazynu");
    setWindowTitle(QStringLiteral("Stany magazynu"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MAGAZYNY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "STANYMAGAZYNU");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "G");

    auto* uklad = new QFormLayout(tsOpis);
    // Creates a text field owned by tsOpis and adds it as the next row; the object name equals the
    // field name that Install binds later, except that the binding is written out there and not
    // derived from it.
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
    NAZWA_HANDLOWA = edycja("NAZWA_HANDLOWA", "Nazwa handlowa");
    OPIS = edycja("OPIS", "Opis");
    PRODUCENT = edycja("PRODUCENT", "Producent");
    JM_EWID = slownik("JM_EWID", "Jednostka ewidencyjna", "JednostkiMiaryMaterialow");
    SERIA = edycja("SERIA", "Seria");
    DATA_WAZNOSCI = edycja("DATA_WAZNOSCI", "Ważność do");
    KOD_KRESKOWY = edycja("KOD_KRESKOWY", "Kod kreskowy");
    SKLADOWANIE = edycja("SKLADOWANIE", "Położenie");
    ILOSC = edycja("ILOSC", "Ilość");
    CENA = edycja("CENA", "Cena");
    WARTOSC = edycja("WARTOSC", "Wartość");
    IloscOpak = edycja("IloscOpak", "Opakowań");
    CenaOpak = edycja("CenaOpak", "Cena opakowania");
    Odchylenie = edycja("Odchylenie", "Odchylenie od ceny ewidencyjnej");
    // Quantity, value, the per-package figures and the deviation are display fields on this card,
    // while CENA stays out of the list and keeps its default state.
    for (TQelDBEdit* e : {ILOSC, WARTOSC, IloscOpak, CenaOpak, Odchylenie})
        e->SetReadOnly(true);
}

TfrmStanyMagazynu::~TfrmStanyMagazynu() = default;

void TfrmStanyMagazynu::Install()
{
    if (!Installed()) {
        // The bindings once the facade is made, before a batch is opened.
        TfrmStanyMagazynuTemplate::Install();
        // References into the facades, taken after the base Install because the facade pointers
        // are not set before it. The controls keep the addresses of these data sets.
        TQelClientDataSet& w = FStanyMagazynowe->WMagazynie;
        TQelClientDataSet& p = FProduktyMagazynu->Produkty;
        TQelClientDataSet& i = FProduktyMagazynu->Indeks;
        SERIA->SetDataSource(&w, "SERIA");
        DATA_WAZNOSCI->SetDataSource(&w, "DATA_WAZNOSCI");
        // The bar code is that of the batch here; the product card binds its field of the same
        // name to Produkty.
        KOD_KRESKOWY->SetDataSource(&w, "KOD_KRESKOWY");
        SKLADOWANIE->SetDataSource(&w, "SKLADOWANIE");
        ILOSC->SetDataSource(&w, "ILOSC");
        CENA->SetDataSource(&w, "CENA");
        WARTOSC->SetDataSource(&w, "WARTOSC");
        IloscOpak->SetDataSource(&w, "IloscOpak");
        CenaOpak->SetDataSource(&w, "CenaOpak");
        Odchylenie->SetDataSource(&w, "Odchylenie");
        NAZWA_HANDLOWA->SetDataSource(&p, "NAZWA_HANDLOWA");
        OPIS->SetDataSource(&p, "OPIS");
        PRODUCENT->SetDataSource(&p, "PRODUCENT");
        JM_EWID->SetDataSource(&p, "JM_EWID");
        NAZWA->SetDataSource(&i, "NAZWA");
        SYMBOL->SetDataSource(&i, "SYMBOL");
        GRUPA->SetDataSource(&i, "GRUPA");
        for (TQelComboBox* c : {static_cast<TQelComboBox*>(GRUPA), static_cast<TQelComboBox*>(JM_EWID)})
            c->LocalRefresh();
        // The base Install has already run in this branch, so leaving here keeps it from running
        // twice on the first call.
        return;
    }
    // On later calls the bindings are still in place and just the base work is repeated.
    TfrmStanyMagazynuTemplate::Install();
}

void TfrmStanyMagazynu::Drukuj()
{
    FormOptions o;
    o.masterForm = this;
    o.paramObject = objMagazynu();
    // The two batch reports. They take their key from the current row of WMagazynie in the facade
    // passed above, so that row decides what is printed.
    o.args = {std::string("WDS;SPS")};
    ExecuteForm(prnStanyMagazynowe, o);
}

} // namespace qel
