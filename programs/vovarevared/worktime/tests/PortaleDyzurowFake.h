/*
 * Stands in for both portals in memory, so a test can steer their answers and afterwards read what
 * was asked. Calls to the online portal pass through one gate under a mutex, which logs the call
 * and then lets it through, refuses it or throws; only a call let through gets keys. A forwarding
 * module, created per command, passes its calls to the shared fake and copies back the last error
 * text. The booking portal's fake logs each call as one line of text and takes its result from
 * public fields. Those fields are read and set without the lock, so set them before the work
 * starts and read them once it has ended.
 */
#pragma once
// The two portals as the working time reaches them, recording every call:
// the online portal registers duties (portal keys from 7001), takes blocks,
// removals, reservations (keys from 8001, or refused with a text) and
// absences (keys from 9001), and answers false without credentials; the
// booking portal deletes a day's slots, takes slot batches, books visits
// (ids from 500) and makes whole-day breaks with their location URLs. Either
// can be told to fail at a given call. Safe for two workstations at once.
#include "QelDates.h"
#include "QelErrors.h"
#include "dZlecenia.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace qel::test {

// Plays the online portal for a whole test. Its counters, log and refusals are shared by every
// forwarding module attached to it, so numbering runs on from one command to the next.
class PortalDyzurowFake : public TdmTeleSerwer {
public:
    // Single reservations are not modelled: this method and the next answer false and 0 and leave
    // no entry in wywolania.
    bool UsunRezerwacje(std::int64_t, std::int64_t, TDateTime) override { return false; }
    std::int64_t NowaRezerwacja(std::int64_t, std::int64_t, TDateTime, std::int64_t) override { return 0; }

    bool RejestracjaDyzurow(nlohmann::json& dane, nlohmann::json& odpowiedz) override
    {
        // Runs before the lock is taken, so the hook may itself call this fake; under the
        // non-recursive mutex such a call would hang. It also runs before the call is logged, and
        // even when the registration is then refused.
        if (wTrakcieRejestracji)
            wTrakcieRejestracji();
        std::lock_guard<std::mutex> l(m_);
        if (!Wejscie("RejestracjaDyzurow", dane))
            return false;
        odpowiedz = nlohmann::json::object();
        // The JSON object iterates in the text order of its keys, so duties "9" and "10" are
        // numbered with "10" first: 7001 for "10", 7002 for "9".
        for (auto it = dane.begin(); it != dane.end(); ++it) {
            ++rejestracje[it.key()];
            // A duty sent again gets a fresh number, not its earlier one; the count in rejestracje
            // is what shows the repeat.
            odpowiedz[it.key()] = std::to_string(nastepnyDyzur++);
        }
        return true;
    }
    bool AktualizacjaDyzurow(nlohmann::json& dane) override
    {
        std::lock_guard<std::mutex> l(m_);
        return Wejscie("AktualizacjaDyzurow", dane);
    }
    bool UsuniecieDyzurow(nlohmann::json& dane) override
    {
        std::lock_guard<std::mutex> l(m_);
        return Wejscie("UsuniecieDyzurow", dane);
    }
    bool DopisanieRezerwacji(nlohmann::json& dane, nlohmann::json& odpowiedz) override
    {
        std::lock_guard<std::mutex> l(m_);
        if (!Wejscie("DopisanieRezerwacji", dane))
            return false;
        odpowiedz = nlohmann::json::object();
        for (auto it = dane.begin(); it != dane.end(); ++it) {
            // A refusal belongs to one order and uses up no number: orders "1", "2", "3" with "2"
            // refused give 8001, the refusal text and 8002. The call as a whole still returns
            // true.
            if (const auto o = odmowy.find(it.key()); o != odmowy.end())
                odpowiedz[it.key()] = {{"poprawnosc", "N"}, {"rezerwacja", "0"}, {"opis_bledu", o->second}};
            else
                odpowiedz[it.key()] = {
                    {"poprawnosc", "T"}, {"rezerwacja", std::to_string(nastepnaRezerwacja++)}, {"opis_bledu", ""}};
        }
        return true;
    }
    bool PamietajNieobecnosc(nlohmann::json& dane, std::int64_t& klucz) override
    {
        std::lock_guard<std::mutex> l(m_);
        if (!Wejscie("PamietajNieobecnosc", dane))
            return false;
        // One key per call, whatever the data holds; klucz stays untouched when the gate refuses.
        klucz = nastepnaNieobecnosc++;
        return true;
    }
    bool UsunNieobecnosc(nlohmann::json& dane) override
    {
        std::lock_guard<std::mutex> l(m_);
        return Wejscie("UsunNieobecnosc", dane);
    }

    // Holds its own copy of the data as it came in, so what the caller does to its JSON later does
    // not alter the log.
    struct Wywolanie {
        std::string nazwa;
        nlohmann::json dane;
    };
    std::vector<Wywolanie> wywolania;
    std::map<std::string, int> rejestracje;          // duty key -> times registered
    std::map<std::string, std::string> odmowy;      // order key -> the portal's refusal
    bool logowanie = true;                           // credentials stored
    // Must equal the method's name exactly, for example "UsuniecieDyzurow"; it applies to every
    // call of that name until changed.
    std::string bladOperacji;                        // the operation that raises
    std::function<void()> wTrakcieRejestracji;       // run as a registration comes in
    std::int64_t nastepnyDyzur = 7001, nastepnaRezerwacja = 8001, nastepnaNieobecnosc = 9001;

private:
    // The caller must already hold m_. The order matters: the call is logged first, so refused and
    // failing attempts count too, and missing credentials win over a set error, giving false and
    // no exception.
    bool Wejscie(const char* nazwa, const nlohmann::json& dane)
    {
        wywolania.push_back({nazwa, dane});
        if (!logowanie) {
            OstatniBlad = "Brak danych logowania portalu";
            return false;
        }
        if (bladOperacji == nazwa) {
            OstatniBlad = "Portal odrzucił operację " + std::string(nazwa);
            // The text is stored before the throw, so it can be read from OstatniBlad as well as
            // from the exception; the caller's lock_guard frees the mutex on the way out.
            throw Error(OstatniBlad);
        }
        return true;
    }
    std::mutex m_;
};

// The portal module of one command (made and freed by it), handing every
// call to the test's fake.
class PortalDyzurowPosrednik : public TdmTeleSerwer {
public:
    // Keeps only a reference, so the fake must outlive every module made on it.
    explicit PortalDyzurowPosrednik(PortalDyzurowFake& f) : f_(f) {}
    bool UsunRezerwacje(std::int64_t, std::int64_t, TDateTime) override { return false; }
    std::int64_t NowaRezerwacja(std::int64_t, std::int64_t, TDateTime, std::int64_t) override { return 0; }
    bool RejestracjaDyzurow(nlohmann::json& d, nlohmann::json& o) override { return Z(f_.RejestracjaDyzurow(d, o)); }
    bool AktualizacjaDyzurow(nlohmann::json& d) override { return Z(f_.AktualizacjaDyzurow(d)); }
    bool UsuniecieDyzurow(nlohmann::json& d) override { return Z(f_.UsuniecieDyzurow(d)); }
    bool DopisanieRezerwacji(nlohmann::json& d, nlohmann::json& o) override { return Z(f_.DopisanieRezerwacji(d, o)); }
    bool PamietajNieobecnosc(nlohmann::json& d, std::int64_t& k) override { return Z(f_.PamietajNieobecnosc(d, k)); }
    bool UsunNieobecnosc(nlohmann::json& d) override { return Z(f_.UsunNieobecnosc(d)); }

private:
    // The argument is evaluated first, so the text copied is the one left by the call just made.
    // If the fake throws, this is not reached and the text travels in the exception alone.
    bool Z(bool wynik)
    {
        OstatniBlad = f_.OstatniBlad;
        return wynik;
    }
    PortalDyzurowFake& f_;
};

class ZnanyLekarzDyzurowFake : public TdmZnanyLekarz {
public:
    ZnanyLekarzDyzurowFake()
    {
        SaDaneZNL = true;
        SaDaneDoktora = true;
    }
    bool DeleteDoctorBook(std::int64_t, std::int64_t, std::int64_t, const std::string&) override { return false; }
    std::int64_t NewDoctorBook(std::int64_t lekarz, std::int64_t zaklad, std::int64_t usluga, TDateTime naKiedy,
                               TQelClientDataSet&, const std::string& prawa) override
    {
        Zapisz("NewDoctorBook " + std::to_string(lekarz) + " " + std::to_string(zaklad) + " " +
               std::to_string(usluga) + " " + FormatDateTime("yyyy-mm-dd hh:nn", naKiedy) + " [" + prawa + "]");
        // Times are compared without the date, so "10:30" refuses that time on every day. The
        // refusal is checked before the exception, and neither uses up a visit number.
        if (odmowyRezerwacji.count(FormatDateTime("hh:nn", naKiedy))) {
            ResponseText = "termin zajęty";
            return 0;
        }
        if (wyjatekRezerwacji.count(FormatDateTime("hh:nn", naKiedy)))
            throw Error("Brak połączenia z serwisem");
        return nastepnaRezerwacja++;
    }
    void CreateDoctorSlots() override { Zapisz("CreateDoctorSlots"); }
    void AddDoctorSlot(const std::string& usluga, int dlugosc, TDateTime od, TDateTime do_) override
    {
        Zapisz("AddDoctorSlot " + usluga + " " + std::to_string(dlugosc) + " " +
               FormatDateTime("yyyy-mm-dd hh:nn", od) + "-" + FormatDateTime("hh:nn", do_));
    }
    bool SendDoctorSlots(const std::string& adres) override
    {
        Zapisz("SendDoctorSlots " + adres);
        return true;
    }
    void FreeDoctorSlots() override { Zapisz("FreeDoctorSlots"); }
    bool DeleteDoctorSlots(const std::string& adres, TDateTime dzien) override
    {
        Zapisz("DeleteDoctorSlots " + adres + " " + FormatDateTime("yyyy-mm-dd", dzien));
        return !odmowaUsuniecia;
    }
    std::string AddCalendarBreak(const std::string& adres, const std::string& opis, TDateTime dzien) override
    {
        Zapisz("AddCalendarBreak " + adres + " " + opis + " " + FormatDateTime("yyyy-mm-dd", dzien));
        // Counts every attempt, the failing one included: with bladPrzerwy at 2 the first URL ends
        // in 1, the second call throws and the third URL ends in 3. The count starts at 1, so a
        // field left at 0 matches no call.
        if (++przerwy == bladPrzerwy)
            throw Error("Serwis odrzucił przerwę");
        if (przerwy == pustaPrzerwa)
            return {};
        return "https://zl.test/breaks/" + std::to_string(przerwy);
    }
    bool DeleteCalendarBreak(const std::string& url) override
    {
        Zapisz("DeleteCalendarBreak " + url);
        // Refuses just the one break whose full URL was set.
        return url != odmowaUsunieciaPrzerwy;
    }

    std::vector<std::string> wywolania;
    std::set<std::string> odmowyRezerwacji, wyjatekRezerwacji;   // by the visit's time "hh:nn"
    bool odmowaUsuniecia = false;
    int bladPrzerwy = 0;                                        // the break that fails (1, 2, ...)
    int pustaPrzerwa = 0;                                       // the break answered without its location
    std::string odmowaUsunieciaPrzerwy;
    std::int64_t nastepnaRezerwacja = 500;

private:
    // Takes m_ itself, so it must not be called with the lock held.
    void Zapisz(std::string w)
    {
        std::lock_guard<std::mutex> l(m_);
        wywolania.push_back(std::move(w));
    }
    int przerwy = 0;
    std::mutex m_;
};

} // namespace qel::test
