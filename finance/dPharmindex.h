#pragma once
// The Pharmindex drug base kept in the PHI_ tables (filled by the
// administration program's download): the read side only. The module holds
// one dataset per table, the code dictionaries of active rows, and the drug
// list WykazLekow (one row per package) with its derived descriptions.
// Nothing here writes to the database.
#include "QelClientDataSet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;

// A code dictionary: lines of a code, "=" and a text, in their order.
class SlownikPharmindex {
public:
    void Clear();
    void Add(const std::string& code, const std::string& text);
    // The text of a code; empty when the code is missing.
    std::string Value(const std::string& code) const;
    std::string Value(std::int64_t code) const { return Value(std::to_string(code)); }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::unordered_map<std::string, std::string> values_;
};

// One reimbursed indication of a package, from a line of PAYMENTDISEASE.
struct WierszRefundacji {
    std::int64_t PaymentTypeId = 0;
    std::string KodOdplatnosci, OpisOdplatnosci;
    std::int64_t DiseaseId = 0;
    std::string Disease, DiseaseDesc;
    std::int64_t DiseaseType = 0;
    std::string DiseaseTypeOpis;
    double CenaPac = 0;
    std::int64_t Age = 0;
};

// The parts of one PAYMENTDISEASE line (";"-separated: payment type,
// indication, patient's price, indication type, the age flag as the rest of
// the line); a part that is not a number counts as 0.
struct CzesciRefundacji {
    std::int64_t PaymentTypeId = 0, DiseaseId = 0, DiseaseType = 0, Age = 0;
    double CenaPac = 0;
};
CzesciRefundacji RozbierzLinieRefundacji(const std::string& line);

// The prescription payment level a payment type leads to: 0 "100", 1 "B",
// 2 "R", 3 "30", 4 "50"; any other keeps `dotychczasowy`.
std::string PoziomOdplatnosci(std::int64_t paymentTypeId, const std::string& dotychczasowy);

// The markup of a drug text taken out: entities resolved (every other "&"
// becomes "-"), then the superscript and subscript marks, the remaining
// closing tags and every "<" and ">" removed. Works on UTF-8 text.
std::string TekstBezZnacznikow(const std::string& text);

// A drug text section as an HTML page: "&lt;" and "&gt;" decoded, the text
// as one paragraph on a light grey page, font size 11 plus the program's
// font-size shift in pixels.
std::string StronaOpisuHTML(const std::string& text, int zmianaCzcionki);

// The tree keys of an ATC code: level 1 its first character, level 2
// characters 2-3, level 3 characters 4-9.
struct KluczeATC {
    std::string Key1, Key2, Key3;
};
KluczeATC KluczeKoduATC(const std::string& code);

class TdmPharmindex {
public:
    explicit TdmPharmindex(TdmSystem& system);
    ~TdmPharmindex();
    TdmPharmindex(const TdmPharmindex&) = delete;
    TdmPharmindex& operator=(const TdmPharmindex&) = delete;

    // One dataset per table, each on a provider of its own.
    TQelClientDataSet PHI_ODCZYTY, PHI_DiseasePayments, PHI_Prescriptions, PHI_Diseases, PHI_Atc, PHI_Subst,
        PHI_Status, PHI_CompanyList, PHI_Drugs, PHI_DrugForms, PHI_Indications, PHI_IndicationConditions,
        PHI_ActiveComposition, PHI_packagesafety, PHI_pregnancycategory, PHI_drivingcategory, PHI_marketstatus,
        PHI_drugformmarketstatus, PHI_producttypeList, PHI_ActiveSubstanceGroup;
    // The drug list: packages with their descriptions (calculated).
    TQelClientDataSet WykazLekow;

    // Dictionaries of active rows (the driving categories have no status).
    SlownikPharmindex RefundacjaSkrot, RefundacjaPelna, WskazaniaTyp, WskazaniaTypuOpis, WskazaniaOpis, TypyRecept,
        CiazaKody, CiazaOpis, CiazaRanking, Pojazdy, Dostepnosc;

    // Fills the dictionaries and leaves PHI_Atc open (active codes by code).
    // Call it before opening the list: its descriptions read them.
    void OdczytSlownikow();

    // The list of one package (its text key), of one equivalence group, or
    // of a search by the conditions Status_produktu, Nazwa_produktu with
    // TrybSzukania, ATC_produktu, Refundowane, DlaSeniora and Ciaza. A
    // search with none of them leaves the list closed.
    void WykazLekowOtworz(const std::string& packageId);
    void WykazLekowOtworz(std::int64_t rownowazne);
    void WykazLekowOtworz(const TQelOpenDataObject& warunki);

    // The reimbursed indications of the list's current package: none when it
    // is not reimbursed (ISREIMBURSED below 1).
    std::vector<WierszRefundacji> RefundacjaPakietu();
    // The reimbursement table's fields, and its rows filled anew.
    static void DefiniujRefundacje(TQelClientDataSet& refundacja);
    static void WypelnijRefundacje(TQelClientDataSet& refundacja, const std::vector<WierszRefundacji>& wiersze);

    // The ATC rows of the open PHI_Atc: code, name and level.
    struct KodATC {
        std::string Code, Name, Level;
    };
    std::vector<KodATC> KodyATC();

private:
    struct Firma {
        std::map<std::string, Variant> pola;
    };
    struct DanePakietu {
        bool loaded = false;
        std::int64_t marketStatus = -1;
        bool safety = false;
        std::int64_t pregnancy = 0, trimester1 = 0, trimester2 = 0, trimester3 = 0, lactation = 0, driving = 0;
    };
    struct DaneLeku {
        std::int64_t prodId = 0;
        std::vector<std::string> atc;
        std::string skladniki;
    };

    struct Warunek {
        std::string sql;
        std::vector<Variant> params;
    };
    // The condition "the package's drug is one of those the statement finds".
    Warunek LekiWarunku(const std::optional<std::vector<std::int64_t>>& leki, const std::string& exists,
                        const std::vector<Variant>& params);
    // The keys the statement finds; nothing when there are too many to name.
    std::optional<std::vector<std::int64_t>> Klucze(const std::string& sql, const std::vector<Variant>& params);
    void OtworzWykaz(const std::string& where, const std::vector<Variant>& params);
    void Oblicz(TQelFields& fields);
    // Loads the per-package and per-drug data of a window of the list
    // starting at the package's row.
    void Doczytaj(std::int64_t packageId);
    std::string OpisKoduATC(const std::string& code) const;
    void OtworzLek();
    std::vector<std::vector<Variant>> Wiersze(const std::string& sql, const std::vector<Variant>& params);

    TdmSystem& system_;
    std::vector<TQelSqlProvider*> providers_;
    TQelSqlProvider* queryProvider_ = nullptr;
    TQelClientDataSet query_;
    std::unordered_map<std::int64_t, DanePakietu> pakiety_;
    std::unordered_map<std::int64_t, DaneLeku> leki_;
    std::unordered_map<std::int64_t, Firma> firmy_;
    std::unordered_set<std::int64_t> brakFirmy_;
    struct Atc {
        std::string name, parent;
    };
    std::unordered_map<std::string, Atc> atc_;
    std::int64_t otwartyLek_ = -1;
};

} // namespace qel
