#pragma once
// The NFZ medical-device orders of a patient: every order a chain of
// versions (one key, versions 1, 2, 3 ...), a log row for every exchange
// with NFZ about a version, the granted criteria of the current order and
// the two NFZ dictionaries (criteria and devices) the orders draw on.
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"

#include <cstdint>
#include <map>
#include <string>

namespace qel {

class TdmSystem;
class TobjDaneWizyty;
class TQelParamList;
class TQelSqlProvider;

// Where the module reads the program's parameters (section StatusWyrobuMed:
// the descriptions of the order states). Left empty, the running program's.
struct BrokerWyrMedContext {
    const TQelParamList* Params = nullptr;
};

inline constexpr const char* kSekcjaStatusowWyrobowMed = "StatusWyrobuMed";

class TdmBrokerWyrMed {
public:
    explicit TdmBrokerWyrMed(TdmSystem& system, BrokerWyrMedContext context = {});
    ~TdmBrokerWyrMed();
    TdmBrokerWyrMed(const TdmBrokerWyrMed&) = delete;
    TdmBrokerWyrMed& operator=(const TdmBrokerWyrMed&) = delete;

    // The visit the orders are made for (patient, stay, unit, visit); the
    // owner keeps it alive while the module works for it.
    TobjDaneWizyty* objDaneWizyty = nullptr;

    TQelClientDataSet WyrobyMedyczne;   // the versions of the patient's orders
    TQelClientDataSet WyrMedKom;        // the exchange log of the current version
    TQelMemoFileDataSet Kryteria;       // the granted criteria of the current order ("code=name")
    TQelClientDataSet WyrMedKryteria;   // the NFZ criteria dictionary
    TQelClientDataSet WyrMedSlownik;    // the NFZ device dictionary; filtered: devices only

    // ---- the orders
    // The patient's orders by key and version, on the last row.
    void WyrobyMedyczneOtwarcie();
    // A new order: a new key, version 1, the visit's patient, stay, unit and
    // visit, state "-".
    void WyrobyMedyczneAppend(const std::string& AIcd10, TDateTime AData);
    // The next version of the current order, copied from the stored one
    // without the sent and accepted flags, and saved. A version another
    // workstation made at the same time is refused; nothing is written.
    void WyrobyMedyczneWersjaPlus();
    void WyrobyMedyczneZapisz();
    void WyrobyMedyczneAnuluj();
    // Deletes the current version with its log rows.
    void WyrobyMedyczneUsun();
    void WyrobyMedyczneWyczysc();

    // ---- the exchange log of the current version
    void WyrMedKomOtwarcie();
    // A log row numbered after the version's last one.
    void WyrMedKomAppend();
    // Saves the log row; a new row takes its number again inside the write,
    // so two workstations logging one version at once both keep their row.
    void WyrMedKomZapisz();
    void WyrMedKomAnuluj();
    void WyrMedKomUsun();
    void WyrMedKomWyczysc();

    // ---- the NFZ dictionaries
    // Replaces the criteria and device dictionaries from the NFZ dictionaries
    // file, all or nothing: inside the caller's transaction when one is open,
    // in one of its own otherwise. The file is read whole, and checked, before
    // anything is deleted.
    void ImportSlownikow(const std::string& APlik);

    // ---- calculated fields (also for other datasets of the same tables)
    void WyliczWyrobyMedyczne(TQelFields& fields);
    void WyliczWyrMedKom(TQelFields& fields);
    // Whether a device of the dictionary is shown while it is filtered: the
    // part of the code before its first full stop is not a non-zero number.
    static bool WyrobWidoczny(const std::string& kodPrzedmiotu);

private:
    const TQelParamList& Params() const;
    std::string OpisStatusu(const std::string& status) const;
    std::int64_t Kontekst(std::int64_t (TobjDaneWizyty::*pole)() const) const;
    std::int64_t KolejneLp();
    void NajwyzszeWersje();
    void ZapiszWyroby();
    void ZapiszKom();

    TdmSystem& system_;
    BrokerWyrMedContext context_;
    TQelSqlProvider* prvWyrobyMedyczne_ = nullptr;
    TQelSqlProvider* prvWyrMedKom_ = nullptr;
    TQelSqlProvider* prvWyrMedKryteria_ = nullptr;
    TQelSqlProvider* prvWyrMedSlownik_ = nullptr;
    TQelSqlProvider* prvQuery_ = nullptr;
    TQelClientDataSet query_;
    // The highest version of each order, read with every opening.
    std::map<std::int64_t, std::int64_t> najwyzszaWersja_;
};

} // namespace qel
