#pragma once
// The e-referral operations of the referral form on the order module's
// current order (type "S"): send in one of the five kinds, resend with the
// pending task, the read after a failed send, the status read and the
// cancellation. Each asks P1 first, with no transaction open, and its
// answer is then written in one transaction (Zapisz...), so that a failure
// of the exchange leaves the order and its P1 history as they were; the
// texts shown after the write come from Komunikat....
#include "QelDateTime.h"
#include "WymianaSkierowania.h"

#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TdmZlecenia;

// The stylesheet of P1 documents stored in the system (SYSTEMU_DANE
// .P1_TRANSFORMATA); raises "Brak w systemie transformaty dokumentów P1
// (*.xsl)" when there is none.
std::string TransformataP1(TdmSystem& system);
// The kinds of rehabilitation procedures of a unit: the lines of section
// Rehabilitacja of its settings text (Zaklady.DANE).
std::vector<std::string> RodzajeRehabilitacjiZakladu(TdmSystem& system, std::int64_t zaklad);
// The user's Osoby.SYMBOL ("" when none).
std::string SymbolOsoby(TdmSystem& system, std::int64_t osoba);

inline constexpr const char* kPytanieWysylkiSkierowania = "Czy wysłać skierowanie do systemu P1 ?";
inline constexpr const char* kPytaniePoBledzie = "Czy odczytać dane skierowania w systemie P1 ?";
inline constexpr const char* kPytanieOdczytuStatusu = "Czy pobrać dane o aktualnym statusie skierowania w systemie P1 ?";
inline constexpr const char* kPytanieAnulowania = "Czy anulować skierowanie w systemie P1 ?";

class TobjSkierowanie {
public:
    // nazwaUzytkownika: NAZWIMIE_WYSTAWCY of the history rows; zegar null:
    // the workstation's clock.
    TobjSkierowanie(TdmZlecenia& zlecenia, WymianaSkierowania& wymiana, std::string nazwaUzytkownika,
                    std::function<TDateTime()> zegar = {});

    // Saves the edited order inside the write; null: ZleceniaZapisz without
    // a refresh.
    std::function<void()> ZapiszZlecenie;
    // The document the form shows and saves.
    std::string Dokument;

    struct Wysylka {
        std::string Rodzaj, Dokument, IdZadania;
        bool Koniec = false;
        NumerSkierowaniaP1 Numer;
        WynikP1 Wynik;
    };
    // Builds the document of the kind and writes it to P1 with the order's
    // pending task; an empty kind resends the kind stored in P1_RODZAJ.
    Wysylka WyslijDoP1(const std::string& rodzaj);
    void ZapiszWysylke(const Wysylka& w);
    static std::vector<std::string> KomunikatWysylki(const Wysylka& w);
    // A write that failed after P1 took the referral: what the user and the
    // log must learn (the key and code recover it).
    static std::vector<std::string> KomunikatNiezapisanejWysylki(const Wysylka& w, const std::string& blad);

    enum class WynikPoBledzie { Znaleziono, Brak, Blad };
    struct PoBledzie {
        WynikPoBledzie Rodzaj = WynikPoBledzie::Blad;
        WynikP1 Wynik;
    };
    PoBledzie OdczytPoBledzie();
    // Found: the access data and "WYSTAWIONE" with a "PBL" row. Not found
    // (P1 answered that it holds no key): every P1 column cleared, the row
    // of the failed send removed, the document forgotten. An error result
    // keeps the send and its row: P1 may hold the referral.
    void ZapiszPoBledzie(const PoBledzie& p);
    static std::vector<std::string> KomunikatPoBledzie(const PoBledzie& p);

    WynikP1 OdczytStatusu();
    // With an error nothing is written; otherwise the status and the order
    // state that follows it, and an "ODC" row.
    void ZapiszStatus(const WynikP1& w);
    static std::vector<std::string> KomunikatStatusu(const WynikP1& w);

    WynikP1 AnulowanieWP1();
    void ZapiszAnulowanie(const WynikP1& w);
    static std::vector<std::string> KomunikatAnulowania(const WynikP1& w);

private:
    void Zapisz();
    void Historia(const char* operacja, const std::string& status, const std::string& dokument,
                  const WynikP1& w, bool zKomentarzami);
    TDateTime Teraz() const;

    TdmZlecenia& zlecenia_;
    WymianaSkierowania& wymiana_;
    std::string nazwaUzytkownika_;
    std::function<TDateTime()> zegar_;
};

// The order state a P1 status brings (empty: none); ZapiszStatus of both
// forms follows it. "WYSTAWIONE" gives "D" for an issued referral and
// nothing for a received one.
std::string StanZleceniaWgStatusuP1(const std::string& status, bool wystawione);
// Sets P1_STATUS and the order state that follows it on the edited order.
void UstawStatusP1Zlecenia(TdmZlecenia& zlecenia, const std::string& status, bool wystawione, TDateTime teraz);

} // namespace qel
