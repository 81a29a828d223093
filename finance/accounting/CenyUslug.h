#pragma once
// Prices of services and the earnings of the staff who gave them: the price
// of a price item under a firm's standing contract, the price of a
// procedure or a consultation for a payer, the contract price alone, the
// commission of the person who performed a procedure or a consultation,
// and the price after a promotion. They only read the database and answer
// an amount, 0 when nothing applies (the promotion: the price unchanged).
//
// Every value reaches the statements as a parameter. Where several rows
// could answer, the statements order them (the firm's contract by its start
// descending, then key and version; prices by the price item's key), so two
// workstations always show the same price.
#include "QelDateTime.h"
#include "QelDecimal.h"
#include "QelVariant.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qel {

class TdmSystem;
class TQelSqlProvider;

// Where the price rules read. On a provider of the caller's, or with none
// on a provider of the session's system module taken for the routine and
// returned after it. Pamietaj: each statement's answer is kept for the same
// values until Zapomnij, as a list computed row after row wants (its
// statements stay prepared as well).
class ZapytaniaCen {
public:
    explicit ZapytaniaCen(TQelSqlProvider* Provider = nullptr, bool Pamietaj = false);
    ~ZapytaniaCen();
    ZapytaniaCen(const ZapytaniaCen&) = delete;
    ZapytaniaCen& operator=(const ZapytaniaCen&) = delete;

    using Wiersz = std::vector<Variant>;
    const std::vector<Wiersz>& Wiersze(const std::string& Sql, const std::vector<Variant>& Parametry);
    void Zapomnij();
    std::size_t Zapamietane() const { return pamiec_.size(); }

private:
    TdmSystem* system_ = nullptr;
    TQelSqlProvider* provider_ = nullptr;
    bool wlasny_ = false;
    bool pamietaj_ = false;
    std::vector<Wiersz> ostatnie_;
    std::unordered_map<std::string, std::vector<Wiersz>> pamiec_;
};

// The contract version of a firm valid on a day (key, version); nothing for
// a firm of 0 or less (no statement runs) or without one.
std::optional<std::pair<std::int64_t, std::int64_t>> UmowaFirmyNaDzien(std::int64_t Firma, TDateTime Data,
                                                                       ZapytaniaCen* Z = nullptr);

// Price of a price item in a contract version for a package (the row whose
// package is that one or whose package list holds it), at 4 decimals; else
// the item's list price at 2 decimals, and for a procedure item ("R") at
// list price 0 its procedure's own price at 4 decimals.
Decimal CenaWgUmowy(std::int64_t Umowa, std::int64_t Wersja, std::int64_t CenaSprzedazy, const std::string& Pakiet,
                    ZapytaniaCen* Z = nullptr);
// The contract price of a procedure for the firm's contract valid on the day.
Decimal CenaProceduryWgUmowyFirmy(std::int64_t Firma, std::int64_t Procedura, TDateTime Data,
                                  ZapytaniaCen* Z = nullptr);
// Platnosc "P" (a paid visit): the contract price when the firm has a
// contract, else the list price (the procedure's own price for an item at
// 0); any other payer 0.
Decimal CenaProcedury(std::int64_t Osoba, std::int64_t Procedura, std::int64_t Zaklad, std::int64_t Firma,
                      const std::string& Platnosc, const std::string& TypWizyty, TDateTime Data,
                      ZapytaniaCen* Z = nullptr);
// The contract price only (the visit type plays no part).
Decimal CenaProceduryDlaFirmy(std::int64_t Osoba, std::int64_t Procedura, std::int64_t Zaklad, std::int64_t Firma,
                              const std::string& Platnosc, const std::string& TypWizyty, TDateTime Data,
                              ZapytaniaCen* Z = nullptr);
// The consultation's contract price for a paid visit of a firm with a
// contract, else the list price whatever the payer.
Decimal CenaPorady(std::int64_t Osoba, std::int64_t Zaklad, std::int64_t Firma, const std::string& Platnosc,
                   const std::string& TypWizyty, TDateTime Data, ZapytaniaCen* Z = nullptr);
Decimal CenaPoradyDlaFirmy(std::int64_t Osoba, std::int64_t Zaklad, std::int64_t Firma, const std::string& Platnosc,
                           const std::string& TypWizyty, TDateTime Data, ZapytaniaCen* Z = nullptr);
// The performer's commission under the rules of the person's commission
// group: a rule's fixed amount for the item, else its percent of the
// contract price, else the last applicable rule's percent of the list
// price; a percent is the share paid (100 = the whole price).
Decimal ProwizjaZaProcedure(std::int64_t Osoba, std::int64_t Procedura, std::int64_t Zaklad, std::int64_t Firma,
                            const std::string& Platnosc, const std::string& TypWizyty, TDateTime Data,
                            ZapytaniaCen* Z = nullptr);
Decimal ProwizjaZaPorade(std::int64_t Osoba, std::int64_t Zaklad, std::int64_t Firma, const std::string& Platnosc,
                         const std::string& TypWizyty, TDateTime Data, ZapytaniaCen* Z = nullptr);
// The price after the promotion that applies on the day (the rules of the
// sales price list, QelCenySprzedazy.h), read from the database.
Decimal CenaPromocyjna(std::int64_t CenaSprzedazy, std::int64_t Firma, const Decimal& Cena, TDateTime Data,
                       ZapytaniaCen* Z = nullptr);

// Prices and staff commissions of a consultation or a procedure, as the
// visit lists and their commission report read them. This base answers 0
// for everything (a list without prices); CenyUslugZBazy answers with the
// rules above.
class CenyIProwizjeWizyt {
public:
    virtual ~CenyIProwizjeWizyt() = default;
    virtual double ProwizjaZaPorade(std::int64_t osoba, std::int64_t zaklad, std::int64_t firma,
                                    const std::string& platnosc, const std::string& typWizyty, TDateTime data);
    virtual double CenaPorady(std::int64_t osoba, std::int64_t zaklad, std::int64_t firma, const std::string& platnosc,
                              const std::string& typWizyty, TDateTime data);
    virtual double CenaPoradyDlaFirmy(std::int64_t osoba, std::int64_t zaklad, std::int64_t firma,
                                      const std::string& platnosc, const std::string& typWizyty, TDateTime data);
    virtual double ProwizjaZaProcedure(std::int64_t osoba, std::int64_t procedura, std::int64_t zaklad,
                                       std::int64_t firma, const std::string& platnosc, const std::string& typWizyty,
                                       TDateTime data);
    virtual double CenaProcedury(std::int64_t osoba, std::int64_t procedura, std::int64_t zaklad, std::int64_t firma,
                                 const std::string& platnosc, const std::string& typWizyty, TDateTime data);
    virtual double CenaProceduryDlaFirmy(std::int64_t osoba, std::int64_t procedura, std::int64_t zaklad,
                                         std::int64_t firma, const std::string& platnosc,
                                         const std::string& typWizyty, TDateTime data);
    virtual double CenaProceduryWgUmowyFirmy(std::int64_t firma, std::int64_t procedura, TDateTime data);
    // A list opens again: what was read for the last one is forgotten.
    virtual void NowyWykaz() {}
};

// The rules over a provider of its own whose statements stay prepared; the
// answers are kept until the list opens again (NowyWykaz), so a month of
// visits asks the database once per distinct price, not once per row.
class CenyUslugZBazy : public CenyIProwizjeWizyt {
public:
    explicit CenyUslugZBazy(TdmSystem& System);
    ~CenyUslugZBazy() override;
    CenyUslugZBazy(const CenyUslugZBazy&) = delete;
    CenyUslugZBazy& operator=(const CenyUslugZBazy&) = delete;

    double ProwizjaZaPorade(std::int64_t osoba, std::int64_t zaklad, std::int64_t firma, const std::string& platnosc,
                            const std::string& typWizyty, TDateTime data) override;
    double CenaPorady(std::int64_t osoba, std::int64_t zaklad, std::int64_t firma, const std::string& platnosc,
                      const std::string& typWizyty, TDateTime data) override;
    double CenaPoradyDlaFirmy(std::int64_t osoba, std::int64_t zaklad, std::int64_t firma,
                              const std::string& platnosc, const std::string& typWizyty, TDateTime data) override;
    double ProwizjaZaProcedure(std::int64_t osoba, std::int64_t procedura, std::int64_t zaklad, std::int64_t firma,
                               const std::string& platnosc, const std::string& typWizyty, TDateTime data) override;
    double CenaProcedury(std::int64_t osoba, std::int64_t procedura, std::int64_t zaklad, std::int64_t firma,
                         const std::string& platnosc, const std::string& typWizyty, TDateTime data) override;
    double CenaProceduryDlaFirmy(std::int64_t osoba, std::int64_t procedura, std::int64_t zaklad, std::int64_t firma,
                                 const std::string& platnosc, const std::string& typWizyty, TDateTime data) override;
    double CenaProceduryWgUmowyFirmy(std::int64_t firma, std::int64_t procedura, TDateTime data) override;
    void NowyWykaz() override;

private:
    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    std::unique_ptr<ZapytaniaCen> z_;
};

} // namespace qel
