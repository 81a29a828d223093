#pragma once
// One item of a prescription as P1 takes it: the item's data read from the
// header, the item, the medicinal-product register and the patient, checked
// and normalised (TP1_Recepta); the e-prescription document of the item
// (TP1_DokumentRecepty) and the document that cancels an item registered in
// P1 (TP1_AnulowanieRecepty). Both documents are of the implementation guide
// "1.3.1".
#include "P1_Osoby.h"
#include "QelDateTime.h"

#include <string>

namespace qel {

class TQelClientDataSet;

inline constexpr const char* kWersjaRecepty = "1.3.1";
inline constexpr const char* kBrakIlosci = "Brak ilości lub podana wartość nie jest liczbą";

// The additional-entitlement code as the document writes it: the code of
// P1's value set of additional entitlements (codes of the system
// 2.16.840.1.113883.3.4424.11.3.1), to which an entitlement of the
// prescription's dictionary or the pregnancy and senior entitlements
// belong; empty when P1 has no such entitlement.
std::string KodUprawnieniaP1(const std::string& kod);

class TP1_Recepta : public TP1_DataObject {
public:
    // Header dataset on the prescription, item dataset on the item (with its
    // calculated P1_numer), the patient. Never raises for bad data: every
    // problem goes to the error list (WywalBledy before building anything).
    TP1_Recepta(const P1Context& context, TQelClientDataSet& ANaglowek, TQelClientDataSet& ARecepta,
                const TP1_Pacjent& APacjent);

    std::string FNumer;
    std::string FTypRecepty;
    std::string FTytulRecepty;
    bool FCito = false;
    std::string FRodzajLeku;
    std::string FNazwaRodzajuLeku;
    std::string FTrybWystRec, FNazwaTrybuWystRec;
    std::string FTrybRealRec, FNazwaTrybuRealRec;
    std::string FLekNazwa;
    std::string FLekNazwaHandlowa;
    std::string FLekDawka;
    std::string FLekPostac;
    std::string FLekWOpakowaniu;
    int FWOpakowaniu = 0;
    std::string FWOpakowaniuJM;
    std::string FLekEAN;
    std::string FLekCSIOZ;
    bool FNZ = false;
    std::string FLekDawkowanie;
    std::string FLekDawkowanieText;
    std::string FLekRecepturaText;
    std::string FOpakowanie;
    double FIloscOpak = 1;
    std::string FJmKod;
    std::string FJm;
    std::string FLekKodOdplat;
    std::string FLekNazwaOdpl;
    TDateTime FDataWyst = 0;
    TDateTime FDataReal = 0;
    bool FSenior = false;
    bool FCiaza = false;
    bool FR365 = false;
    bool FPelnoplatne = false;
    bool FUprDod = false;
    double FSubst_Czynna_Ilosc = 0;
    std::string FSubst_Czynna_nazwa;
    std::string FSubst_Czynna_Jedn;

    bool Recepturowy() const { return FRodzajLeku == "R"; }
    bool Rpw() const { return FTypRecepty == "Rpw"; }

    // The pack size and unit read from a pack description (no register
    // data): "30 tabl." gives 30 and "tabl."; a text that does not start
    // with a positive whole number gives 1 and the whole text; blanks of
    // the unit become "_".
    static void RozbierzOpakowanie(const std::string& opis, int& wielkosc, std::string& jm);
    // The unit word at the end of a substance description such as
    // "(kodeina 10 mg)": "mg"; a one-word text gives that word.
    static std::string JednostkaSubstancji(const std::string& opis);

private:
    void SzukajProduktu(const P1Context& context);
};

class TP1_DokumentRecepty : public TP1_ClinicalDocument {
public:
    TP1_DokumentRecepty(P1Document& ADocument, const TP1_Firma& AFirma, const TP1_Recepta& ARecepta);

    // In this order; each appends to the nodes the ones before it made.
    void CreateComponent();
    void Title(const TP1_Firma& AFirma, const TP1_Recepta& ARecepta);
    void OdplatnoscLeku(const TP1_Recepta& ARecepta);
    void SubstanceAdministration(const TP1_Firma& AFirma, const TP1_Recepta& ARecepta);
    void Consumable(const TP1_Recepta& ARecepta);
    void DaneLeku(const TP1_Recepta& ARecepta, const TP1_Pacjent& APacjent);
    void Uprawnienia(const TP1_Firma& AFirma, const TP1_Recepta& ARecepta, const TP1_Pacjent& APacjent);

    P1Node FCode, FRecordTarget, FComponent, FStructuredBody, FSection1, FSection2, FSubstanceAdministration;
};

class TP1_AnulowanieRecepty : public TP1_ClinicalDocument {
public:
    // ADzis: the day the cancellation is written (0: today).
    TP1_AnulowanieRecepty(P1Document& ADocument, const TP1_Firma& AFirma, const TP1_Recepta& ARecepta,
                          TDateTime ADzis = 0);

    P1Node FCode, FRecordTarget;
};

} // namespace qel
