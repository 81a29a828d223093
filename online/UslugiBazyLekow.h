#pragma once
// Client of the drug-database vendor's SOAP services (document style,
// SOAP 1.1 over HTTPS): the ports, their operations and the data types of
// the records they return, and the streaming reader of the replies. A reply
// of a full list holds the whole drug base, so it is never kept whole: the
// reader takes the HTTP body as it arrives and hands every "item" to the
// caller as soon as it is read.
//
// The access code goes into every request; it is never written to the log
// nor into an error text (a fault text that repeats it gets it masked).
#include "QelErrors.h"
#include "QelHttpClient.h"
#include "QelParamList.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

enum class PortBazyLekow { Leki, StatusRynkowy, Bezpieczenstwo, SkladCzynny, Senior };

// The installation's settings of the services. The host has no default:
// an empty one refuses every call.
struct UstawieniaBazyLekow {
    std::string Host;                           // "https://name[:port]", no trailing "/"
    std::string SciezkaLeki = "/v74p/base/";
    std::string SciezkaStatusRynkowy = "/marketstatus/";
    std::string SciezkaBezpieczenstwo = "/drugsafety/";
    std::string SciezkaSkladCzynny = "/v7/activecompositionnp/";
    std::string SciezkaSenior = "/senior/";
    // A reply longer than this is refused; well above the whole base.
    std::size_t LimitOdpowiedzi = std::size_t{3} << 30;
    std::string CaFile;                         // empty: the system's trust store
    std::string CaPem;                          // further trusted CAs (PEM)
};
// From section [Pharmindex] of the system variables (keys Host, SciezkaLeki, SciezkaStatusRynkowy,
// SciezkaBezpieczenstwo, SciezkaSkladCzynny, SciezkaSenior); a missing key
// keeps its default.
UstawieniaBazyLekow CzytajUstawieniaBazyLekow(const TQelParamList& settings);

// The endpoint address of a port, which is also its namespace.
std::string AdresPortu(const UstawieniaBazyLekow& u, PortBazyLekow port);
// The port's name and its service's name as the service descriptions give them.
const char* NazwaPortu(PortBazyLekow port);
const char* NazwaUslugi(PortBazyLekow port);

// One operation: its port, its parameters in order and the type of its
// records; Tablica is false for the operations returning one record.
struct OperacjaBazyLekow {
    const char* Nazwa;
    PortBazyLekow Port;
    std::vector<const char*> Parametry;
    const char* Typ;
    bool Tablica;
};
const std::vector<OperacjaBazyLekow>& OperacjeBazyLekow();
const OperacjaBazyLekow& OperacjaBazyLekowWgNazwy(const std::string& name);   // unknown: raises

// One member of a data type: its name, whether it is a 32-bit integer,
// whether it may be nil, and for an array member the type of its items.
struct CzlonTypuBazyLekow {
    const char* Nazwa;
    bool Calkowita;
    bool Nil;
    const char* TypElementu;   // null: not an array
};
struct TypBazyLekow {
    const char* Nazwa;
    std::vector<CzlonTypuBazyLekow> Czlony;
};
const std::vector<TypBazyLekow>& TypyBazyLekow();
const TypBazyLekow& TypBazyLekowWgNazwy(const std::string& name);   // unknown: raises

// One received record: its members by name in the order received (a nil or
// absent member has no value) and its array members, each a list of records.
class RekordBazyLekow {
public:
    // The member's text; null when it was absent or nil.
    const std::string* Pole(const std::string& name) const;
    std::string Tekst(const std::string& name) const;          // "" when absent or nil
    std::optional<int> Liczba(const std::string& name) const;  // unset when absent or nil
    const std::vector<RekordBazyLekow>& Tablica(const std::string& name) const;   // empty when absent

    std::vector<std::pair<std::string, std::optional<std::string>>> Pola;
    std::vector<std::pair<std::string, std::vector<RekordBazyLekow>>> Tablice;
};

// A reply the reader refused: a DTD, an entity, a nesting too deep, a body
// that is not the operation's reply or that ended before its end, a member
// that is not of its type.
class OdpowiedzBazyLekowOdrzucona : public Error {
public:
    using Error::Error;
};

// The deepest element nesting a reply may have (its records nest four deep).
inline constexpr int kGlebokoscOdpowiedziBazyLekow = 24;

using OdbiorcaRekordow = std::function<void(const RekordBazyLekow&)>;

// Reads a reply given in pieces: Dodaj for each piece as it arrives, then
// Zakoncz. Every record of the operation's result goes to the receiver as
// soon as its end is read; members are checked against the type. A fault
// reply raises SoapFault from Zakoncz (with the masked text); a refused one
// raises OdpowiedzBazyLekowOdrzucona; an error of the receiver stops the
// reading and is raised again from Dodaj or Zakoncz.
class CzytnikOdpowiedziBazyLekow {
public:
    CzytnikOdpowiedziBazyLekow(const OperacjaBazyLekow& op, OdbiorcaRekordow receiver,
                               std::string secret = std::string());
    ~CzytnikOdpowiedziBazyLekow();
    CzytnikOdpowiedziBazyLekow(const CzytnikOdpowiedziBazyLekow&) = delete;
    CzytnikOdpowiedziBazyLekow& operator=(const CzytnikOdpowiedziBazyLekow&) = delete;
    // False when the reading stopped (the reason comes from Zakoncz).
    bool Dodaj(const char* data, std::size_t size);
    void Zakoncz();
    std::size_t Rekordy() const;

    struct Stan;

private:
    std::unique_ptr<Stan> stan_;
};

// The request body of an operation (the element in its port's namespace,
// declared with prefix "ns" on the envelope) and the whole envelope.
std::string ZadanieBazyLekow(const UstawieniaBazyLekow& u, const OperacjaBazyLekow& op,
                             const std::vector<std::string>& values);
std::string KopertaBazyLekow(const UstawieniaBazyLekow& u, const OperacjaBazyLekow& op,
                             const std::vector<std::string>& values);

// The client of the vendor's ports. Each port has its own transport: the
// drug, market-status and drug-safety ports with 20-minute time-outs, the
// active-composition port with the transport's defaults; one passed in is
// shared by all ports instead.
class UslugiBazyLekow {
public:
    explicit UslugiBazyLekow(UstawieniaBazyLekow settings, std::shared_ptr<HttpTransport> shared = nullptr);

    void UstawKodDostepu(std::string code);   // ClientAuthCode
    using LogSink = std::function<void(const std::string&)>;
    void UstawLog(LogSink log) { log_ = std::move(log); }
    const UstawieniaBazyLekow& Ustawienia() const { return settings_; }
    HttpTransport& Transport(PortBazyLekow port);

    // One blocking call: the access code first, then the values of the
    // further parameters in order; each record goes to the receiver as it is
    // read. Returns the number of records. A fault, a transport error, a
    // refused reply or a non-2xx status raises qel::Error with its text.
    std::size_t Wywolaj(const std::string& operation, const std::vector<std::string>& values,
                        const OdbiorcaRekordow& receiver);
    // The operations with the date range (texts "yyyy-mm-dd").
    std::size_t Lista(const std::string& operation, const std::string& from, const std::string& to,
                      const OdbiorcaRekordow& receiver);

private:
    UstawieniaBazyLekow settings_;
    std::string code_;
    std::shared_ptr<HttpTransport> shared_;
    std::shared_ptr<HttpTransport> ports_[5];
    LogSink log_;
};

// The 20-minute time-out of the drug, market-status and drug-safety ports.
inline constexpr long kCzasOczekiwaniaBazyLekowMs = 1200000;

} // namespace qel
