// The port against a fake of the channel on 127.0.0.1: every operation
// round-trips; credentials, faults, malformed replies and TLS failures give
// their messages; the diagnostic copies.
#include "QelParamList.h"
#include "zus_2021.h"
#include "zus_2021_rejestracja.h"

#include "support/FakeZusKanal.h"
#include "support/ZusSchemas.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace qel;
using namespace qel::zus;
namespace fs = std::filesystem;

namespace {

const char* kUser = "gabinet01";
const char* kPassword = "Tajne!haslo";
const char* kOk = "<Rezultat><KodBledu>0</KodBledu><OpisBledu>OK</OpisBledu></Rezultat>";

class ZusKanal : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_.CaFile = ca_.CaFile();
        settings_.ConnectTimeoutMs = 5000;
        settings_.TimeoutMs = 5000;
        port_ = GetZlaPortType(fake_.Adres(), nullptr, settings_);
        port_->UstawUwierzytelnienie(kUser, kPassword);
    }
    std::unique_ptr<zla_PortType> Port(const std::string& address, const ZusKanalUstawienia& s) const
    {
        auto p = GetZlaPortType(address, nullptr, s);
        p->UstawUwierzytelnienie(kUser, kPassword);
        return p;
    }
    // The message of the error the call raises; "" when it raised none.
    template <class F>
    static std::string Blad(F&& call)
    {
        try {
            call();
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }

    test::TestCa ca_;
    test::FakeZusKanal fake_{ca_, kUser, kPassword};
    ZusKanalUstawienia settings_;
    std::unique_ptr<zla_PortType> port_;
};

std::unique_ptr<docTypeRef_SeriaNumerZla> Snz(const char* numer)
{
    auto s = std::make_unique<docTypeRef_SeriaNumerZla>();
    s->Seria = "ZX";
    s->Numer = numer;
    return s;
}
std::string Txt(const std::unique_ptr<docTypeRef_Rezultat>& r) { return r ? r->KodBledu + ":" + r->OpisBledu : "-"; }
std::string Txt(const std::unique_ptr<docTypeRef_Rezultat2>& r) { return r ? r->KodBledu + ":" + r->OpisBledu : "-"; }

struct RoundTrip {
    const char* operation;
    std::string reply;                       // children of the response element
    std::function<std::string(zla_PortType&)> call;   // the call and what it read
    std::string read;
    std::string body = {};                   // the request's body element as sent
};

std::vector<RoundTrip> Cases()
{
    const std::string snz = "<SeriaNumerZla><Seria>ZX</Seria><Numer>1234567</Numer></SeriaNumerZla>";
    std::vector<RoundTrip> c;
    c.push_back({"notyfikujAnulowanieZla",
                 std::string(kOk) + "<UbezpieczonyStatusWysylki>TRUE</UbezpieczonyStatusWysylki><PlatnikStatusWysylki>"
                                    "<PlatnikStatusWysylki>WYSLANO</PlatnikStatusWysylki><Nip>5260250274</Nip>"
                                    "</PlatnikStatusWysylki>",
                 [](zla_PortType& p) {
                     notyfikujAnulowanieZla r;
                     r.IdSesji = "S1";
                     r.DaneNotyfikacji = std::make_unique<docTypeRef_NotyfikujAnulowanieZlaIn>();
                     r.DaneNotyfikacji->SeriaNumerZla.push_back(std::move(*Snz("1234567")));
                     r.DaneNotyfikacji->MiejsceWykonywaniaZawodu = "Kraków";
                     r.DaneNotyfikacji->DodatkoweInformacje = "B, Błąd";
                     auto a = p.notyfikujAnulowanieZla(r);
                     const auto& pl = a->PlatnikStatusWysylki.at(0);
                     return Txt(a->Rezultat) + " " + a->UbezpieczonyStatusWysylki + " " + pl.PlatnikStatusWysylki + " " +
                            *pl.Nip + " " + std::to_string(pl.Pesel.Specified());
                 },
                 "0:OK TRUE WYSLANO 5260250274 0"});
    c.push_back({"zalogujPodpisem", "<IdSesji>S3sja01</IdSesji>" + std::string(kOk),
                 [](zla_PortType& p) {
                     zalogujPodpisem r;
                     r.PodpisaneOswiadczenie = "<o>podpisane</o>";
                     r.MetodaWeryfikacji = MetodaUwierzytelnienia::certyfikat;
                     auto a = p.zalogujPodpisem(r);
                     return a->IdSesji + " " + Txt(a->Rezultat);
                 },
                 "S3sja01 0:OK"});
    for (const char* op : {"sprawdzMozliwoscElektronizacji", "sprawdzMozliwoscAnulowania", "sprawdzMozliwoscUniewaznienia"}) {
        const std::string list = std::string(op).replace(0, 7, "");   // MozliwoscX
        c.push_back({op,
                     std::string(kOk) + "<" + list + ">" + snz + "<DopuszczalnaAkcja>true</DopuszczalnaAkcja></" + list +
                         "><" + list + ">" + snz + "<DopuszczalnaAkcja>false</DopuszczalnaAkcja></" + list + ">",
                     [op = std::string(op)](zla_PortType& p) {
                         std::vector<docTypeRef_SeriaNumerZla2> list;
                         list.emplace_back();
                         list.back().Seria = "ZX";
                         list.back().Numer = "1234567";
                         std::vector<docTypeRef_WeryfikacjaAkcjiZla> got;
                         std::string kod;
                         if (op == "sprawdzMozliwoscElektronizacji") {
                             sprawdzMozliwoscElektronizacji r;
                             r.IdSesji = "S1";
                             r.SeriaNumerZla = std::move(list);
                             auto a = p.sprawdzMozliwoscElektronizacji(r);
                             got = std::move(a->MozliwoscElektronizacji.Ustaw());
                             kod = Txt(a->Rezultat);
                         } else if (op == "sprawdzMozliwoscAnulowania") {
                             sprawdzMozliwoscAnulowania r;
                             r.IdSesji = "S1";
                             r.SeriaNumerZla = std::move(list);
                             auto a = p.sprawdzMozliwoscAnulowania(r);
                             got = std::move(a->MozliwoscAnulowania.Ustaw());
                             kod = Txt(a->Rezultat);
                         } else {
                             sprawdzMozliwoscUniewaznienia r;
                             r.IdSesji = "S1";
                             r.SeriaNumerZla = std::move(list);
                             auto a = p.sprawdzMozliwoscUniewaznienia(r);
                             got = std::move(a->MozliwoscUniewaznienia.Ustaw());
                             kod = Txt(a->Rezultat);
                         }
                         std::string out = kod;
                         for (const auto& g : got)
                             out += " " + g.SeriaNumerZla->Seria + g.SeriaNumerZla->Numer + "=" +
                                    (g.DopuszczalnaAkcja ? "tak" : "nie");
                         return out;
                     },
                     "0:OK ZX1234567=tak ZX1234567=nie"});
    }
    const std::string przyczyny = "<Przyczyna><Kod>A</Kod><Nazwa>Błąd</Nazwa><Opis>Błąd w danych</Opis></Przyczyna>"
                                  "<Przyczyna><Kod>B</Kod><Nazwa>Inna</Nazwa><Opis>Inna</Opis></Przyczyna>";
    c.push_back({"pobierzSlownikPrzyczynUniewaznienia", przyczyny + kOk,
                 [](zla_PortType& p) {
                     pobierzSlownikPrzyczynUniewaznienia r;
                     r.IdSesji = "S1";
                     auto a = p.pobierzSlownikPrzyczynUniewaznienia(r);
                     return Txt(a->Rezultat) + " " + (*a->Przyczyna)[0].Kod + "=" + (*a->Przyczyna)[0].Opis + " " +
                            (*a->Przyczyna)[1].Kod;
                 },
                 "0:OK A=Błąd w danych B"});
    c.push_back({"pobierzUprawnieniaNaDzien",
                 std::string(kOk) + "<MozliwoscWystawianiaZaswiadczenia>true</MozliwoscWystawianiaZaswiadczenia>",
                 [](zla_PortType& p) {
                     pobierzUprawnieniaNaDzien r;
                     r.IdSesji = "S1";
                     r.Data = EncodeDate(2025, 1, 31);
                     auto a = p.pobierzUprawnieniaNaDzien(r);
                     return Txt(a->Rezultat) + " " + std::to_string(*a->MozliwoscWystawianiaZaswiadczenia);
                 },
                 "0:OK 1"});
    c.push_back({"pobierzIdentyfikatorDokumentu",
                 "<IdDokumentu>ID-1</IdDokumentu><IdDokumentu>ID-2</IdDokumentu>" + std::string(kOk),
                 [](zla_PortType& p) {
                     pobierzIdentyfikatorDokumentu r;
                     r.IdSesji = "S1";
                     r.IloscIdentyfikatorow = Decimal(2, 0);
                     auto a = p.pobierzIdentyfikatorDokumentu(r);
                     return Txt(a->Rezultat) + " " + (*a->IdDokumentu)[0] + " " + (*a->IdDokumentu)[1];
                 },
                 "0:OK ID-1 ID-2"});
    c.push_back({"walidujDokumenty",
                 std::string(kOk) + "<RezultatWalidacji><Rezultat>NEGATYWNY</Rezultat><BladWalidacji><NrRef>1</NrRef>"
                                    "<NrRef>2</NrRef><Rodzaj>BLAD</Rodzaj><KodBledu>E7</KodBledu><OpisBledu>Brak PESEL"
                                    "</OpisBledu><Lokalizacja>/KEDU</Lokalizacja></BladWalidacji></RezultatWalidacji>",
                 [](zla_PortType& p) {
                     walidujDokumenty r;
                     r.IdSesji = "S1";
                     docTypeRef_ListaDokumentow list(2);
                     for (int i = 0; i < 2; ++i) {
                         list[i].NrRef = std::to_string(i + 1);
                         list[i].KEDU = std::make_unique<docTypeRef_KEDU2>();
                         list[i].KEDU->KEDU = "<KEDU/>";
                     }
                     r.ListaDokumentow = std::move(list);
                     auto a = p.walidujDokumenty(r);
                     const auto& b = (*(*a->RezultatWalidacji)->BladWalidacji)[0];
                     return Txt(a->Rezultat) + " " + std::to_string(static_cast<int>((*a->RezultatWalidacji)->Rezultat)) +
                            " " + (*b.NrRef)[0] + (*b.NrRef)[1] + " " + b.KodBledu + " " + *b.Lokalizacja;
                 },
                 "0:OK 1 12 E7 /KEDU"});
    c.push_back({"rezerwujSeriaNumerZla", std::string(kOk) + snz,
                 [](zla_PortType& p) {
                     rezerwujSeriaNumerZla r;
                     r.IdSesji = "S1";
                     r.Liczba = Decimal(1, 0);
                     auto a = p.rezerwujSeriaNumerZla(r);
                     return Txt(a->Rezultat) + " " + (*a->SeriaNumerZla)[0].Seria + (*a->SeriaNumerZla)[0].Numer;
                 },
                 "0:OK ZX1234567"});
    c.push_back({"nadajSeriaNumerZla",
                 "<ParaDokumentow NrRef=\"P1\"><Oryginal NrRef=\"1\"><KEDU><KEDU>&lt;o/&gt;</KEDU></KEDU></Oryginal>"
                 "<Kopia NrRef=\"2\"><KEDU><KEDU>&lt;k/&gt;</KEDU></KEDU></Kopia></ParaDokumentow>" +
                     std::string(kOk),
                 [](zla_PortType& p) {
                     nadajSeriaNumerZla r;
                     r.IdSesji = "S1";
                     r.ParaDokumentow.emplace_back();
                     auto& para = r.ParaDokumentow.back();
                     para.NrRef = "P1";
                     para.Oryginal = std::make_unique<docTypeRef_Dokument>();
                     para.Oryginal->KEDU = std::make_unique<docTypeRef_KEDU>();
                     para.Oryginal->KEDU->KEDU = "<o/>";
                     para.Kopia = std::make_unique<docTypeRef_Dokument>();
                     para.Kopia->KEDU = std::make_unique<docTypeRef_KEDU>();
                     para.Kopia->KEDU->KEDU = "<k/>";
                     auto a = p.nadajSeriaNumerZla(r);
                     const auto& got = a->ParaDokumentow.at(0);
                     return Txt(a->Rezultat) + " " + *got.NrRef + " " + *got.Oryginal->NrRef + got.Oryginal->KEDU->KEDU +
                            " " + *got.Kopia->NrRef + got.Kopia->KEDU->KEDU + " " +
                            std::to_string(a->RezultatWalidacji.Specified());
                 },
                 "0:OK P1 1<o/> 2<k/> 0"});
    c.push_back({"pobierzOswiadczenie", "<Oswiadczenie>&lt;Oswiadczenie&gt;Ja&lt;/Oswiadczenie&gt;</Oswiadczenie>",
                 [](zla_PortType& p) { return p.pobierzOswiadczenie(pobierzOswiadczenie{})->Oswiadczenie; },
                 "<Oswiadczenie>Ja</Oswiadczenie>"});
    c.push_back({"pobierzSeriaNumerZla",
                 "<out><KolekcjaPaczekDokumentowZla><Oryginal><idDokumentu>O1</idDokumentu></Oryginal><Kopia>"
                 "<idDokumentu>K1</idDokumentu></Kopia><SeriaNumer>ZX1234567</SeriaNumer></KolekcjaPaczekDokumentowZla>" +
                     std::string(kOk) + "<idSesji>S1</idSesji></out>",
                 [](zla_PortType& p) {
                     pobierzSeriaNumerZla r;
                     r.in_ = std::make_unique<Kom_PobierzSeriaNumerZla_We>();
                     r.in_->idSesji = "S1";
                     r.in_->KolekcjaPaczekDokumentowZla.emplace_back();
                     auto& k = r.in_->KolekcjaPaczekDokumentowZla.back();
                     k.Oryginal = std::make_unique<Dokument>();
                     k.Oryginal->idDokumentu = "O1";
                     k.Kopia = std::make_unique<Dokument>();
                     k.Kopia->idDokumentu = "K1";
                     auto a = p.pobierzSeriaNumerZla(r);
                     const auto& got = a->out_->KolekcjaPaczekDokumentowZla.at(0);
                     return Txt(a->out_->Rezultat) + " " + got.Oryginal->idDokumentu + " " + got.SeriaNumer;
                 },
                 "0:OK O1 ZX1234567"});
    c.push_back({"pobierzSlownikPrzyczynAnulowania", przyczyny + kOk,
                 [](zla_PortType& p) {
                     pobierzSlownikPrzyczynAnulowania r;
                     r.IdSesji = "S1";
                     auto a = p.pobierzSlownikPrzyczynAnulowania(r);
                     return Txt(a->Rezultat) + " " + std::to_string(a->Przyczyna->size()) + " " + (*a->Przyczyna)[1].Nazwa;
                 },
                 "0:OK 2 Inna"});
    c.push_back({"pobierzDokument",
                 "<WersjaKedu>5.5</WersjaKedu><Dokument><KEDU>&lt;KEDU/&gt;</KEDU></Dokument>" + std::string(kOk),
                 [](zla_PortType& p) {
                     pobierzDokument r;
                     r.IdSesji = "S1";
                     r.RodzajDokumentu = RodzajDokumentuEnumeracja::KOPIA_ZLA;
                     r.SeriaNumerZla = Snz("1234567");
                     r.KontekstDostepu = KontekstDostepu::SzczegolyNowe;
                     auto a = p.pobierzDokument(r);
                     return Txt(a->Rezultat) + " " + *a->WersjaKedu + " " + (*a->Dokument)->KEDU;
                 },
                 "0:OK 5.5 <KEDU/>"});
    c.push_back({"pobierzUppDlaDokumentu", std::string(kOk) + "<UPP><UPP><![CDATA[<UPP>potwierdzenie</UPP>]]></UPP></UPP>",
                 [](zla_PortType& p) {
                     pobierzUppDlaDokumentu r;
                     r.IdSesji = "S1";
                     r.RodzajDokumentu = RodzajDokumentuEnumeracja::ZLA;
                     r.SeriaNumerZla = Snz("1234567");
                     auto a = p.pobierzUppDlaDokumentu(r);
                     return Txt(a->Rezultat) + " " + (*a->UPP)->UPP;
                 },
                 "0:OK <UPP>potwierdzenie</UPP>"});
    c.push_back({"usunSesje", kOk,
                 [](zla_PortType& p) {
                     usunSesje r;
                     r.IdSesji = "S1";
                     return Txt(p.usunSesje(r)->Rezultat);
                 },
                 "0:OK"});
    c.push_back({"wyslijDokumenty",
                 std::string(kOk) + "<RezultatWysylki><NrRef>1</NrRef><NrRef>2</NrRef><Wynik>POZYTYWNY</Wynik>"
                                    "<UtworzoneUPP><UPP>u1</UPP></UtworzoneUPP><UtworzoneUPP><UPP>u2</UPP></UtworzoneUPP>"
                                    "</RezultatWysylki>",
                 [](zla_PortType& p) {
                     wyslijDokumenty r;
                     r.IdSesji = "S1";
                     r.Tryb = TrybWystawianiaEnumeracja::Alternatywny;
                     for (int i = 1; i <= 2; ++i) {
                         r.Dokument.emplace_back();
                         r.Dokument.back().NrRef = std::to_string(i);
                         r.Dokument.back().KEDU = std::make_unique<docTypeRef_KEDU2>();
                         r.Dokument.back().KEDU->KEDU = "<KEDU nr=\"" + std::to_string(i) + "\"/>";
                     }
                     auto a = p.wyslijDokumenty(r);
                     const auto& w = (*a->RezultatWysylki)[0];
                     return Txt(a->Rezultat) + " " + w.NrRef[0] + w.NrRef[1] + " " +
                            std::to_string(static_cast<int>(w.Wynik)) + " " + (*w.UtworzoneUPP)[0].UPP +
                            (*w.UtworzoneUPP)[1].UPP;
                 },
                 "0:OK 12 0 u1u2"});
    c.push_back({"pobierzPlatnikowUbezpieczonego",
                 std::string(kOk) + "<Platnik><PlatnikIstnieje>true</PlatnikIstnieje><Nazwa>Firma Sp. z o.o.</Nazwa>"
                                    "<NIP>5260250274</NIP><ProfilPUE>false</ProfilPUE></Platnik>",
                 [](zla_PortType& p) {
                     pobierzPlatnikowUbezpieczonego r;
                     r.IdSesji = "S1";
                     r.Ubezpieczony = std::make_unique<docTypeRef_IdentyfikacjaUbezpieczonego>();
                     r.Ubezpieczony->SeriaNumerPaszportu = "AB123456";
                     auto a = p.pobierzPlatnikowUbezpieczonego(r);
                     const auto& pl = (*a->Platnik)[0];
                     return Txt(a->Rezultat) + " " + std::to_string(*pl.PlatnikIstnieje) + " " + *pl.Nazwa + " " + *pl.NIP +
                            " " + std::to_string(pl.Imie.Specified()) + " " + std::to_string(pl.ProfilPUE);
                 },
                 "0:OK 1 Firma Sp. z o.o. 5260250274 0 0"});
    return c;
}

std::string Plik(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Wrapped(const std::string& operation, const std::string& children)
{
    return "<ns2:" + operation + "Response xmlns:ns2=\"" + std::string(test::kZusWsdlNamespace) + "\">" + children +
           "</ns2:" + operation + "Response>";
}

// ---- The look-ups against the fake's canned replies --------------------------------

std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezp(const char* pesel)
{
    auto u = std::make_unique<docTypeRef_IdentyfikacjaUbezpieczonego>();
    u->Pesel = pesel;
    return u;
}
std::unique_ptr<docTypeRef_Stronicowanie> Strona(std::int64_t od, std::int64_t ile)
{
    auto s = std::make_unique<docTypeRef_Stronicowanie>();
    s->RekordyOd = od;
    s->LiczbaRekordow = ile;
    return s;
}
std::string Dzien(XsdDate value)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", y, m, d);
    return buffer;
}
template <class T>
std::string O(const Opcjonalne<T>& v)
{
    if (!v.Specified())
        return "-";
    if constexpr (std::is_same_v<T, bool>)
        return *v ? "tak" : "nie";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return std::to_string(*v);
    else if constexpr (std::is_same_v<T, XsdDate>)
        return Dzien(*v);
    else
        return *v;
}
template <class T>
std::size_t N(const Opcjonalne<std::vector<T>>& v)
{
    return v.Specified() ? v->size() : 0;
}
std::string Zla(const Opcjonalne<std::vector<docTypeRef_ZaswiadczenieLekarskie>>& list)
{
    std::string out;
    for (const auto& z : *list)
        out += "[" + O(z.PeselUbezpieczonego) + " " + O(z.PaszportUbezpieczonego) + " " + O(z.NazwiskoUbezpieczonego) +
               " " + O(z.LiczbaDniPobytuWSzpitalu) + " " +
               (z.KodPokrewienstwa.Specified() ? std::to_string(static_cast<int>(*z.KodPokrewienstwa)) : "-") + " " +
               O(z.SeriaZla) + O(z.NumerZla) + "]";
    return out;
}
std::string Pelne(const docTypeRef_ZaswiadczenieLekarskieDanePelne& d)
{
    return d.ImieUbezpieczonego + " " + d.NazwiskoUbezpieczonego + " " + O(d.Miejscowosc) + " " +
           O(d.DataUrodzeniaUbezpieczonego) + " " + Dzien(d.NiezdolnoscDoPracyOd) + ".." +
           Dzien(d.NiezdolnoscDoPracyDo) + " " +
           std::to_string(static_cast<int>(*d.KodPokrewienstwa)) + " " + O(d.PobytStacjonarnyZoz) + " " +
           d.NpwzLekarza + " " + O(d.PwdlNip) + " " + d.StatusZla + " " + d.SeriaZla + d.NumerZla + " " +
           O(d.UkryteDlaPlatnika) + " " + O(d.UzasadnienieZaswiadczeniaWstecznego);
}

std::vector<RoundTrip> Wyszukiwania()
{
    std::vector<RoundTrip> c;
    auto add = [&](const char* op, std::function<std::string(zla_PortType&)> call, std::string read) {
        c.push_back({op, test::FakeZusKanal::Wzorcowa(op), std::move(call), std::move(read)});
    };
    add("pobierzDaneUbezpieczonego",
        [](zla_PortType& p) {
            pobierzDaneUbezpieczonego r;
            r.IdSesji = "S1";
            r.Ubezpieczony = Ubezp("80010112345");
            r.KontekstDostepu = KontekstDostepu::WystawienieZla;
            auto a = p.pobierzDaneUbezpieczonego(r);
            const auto& u = **a->DaneUbezpieczonego;
            return Txt(a->Rezultat) + " " + u.Imie + " " + u.Nazwisko + " " + O(u.DataUrodzenia) + " " +
                   O(u.DataZgonu) + " " + O(u.Adres->at(0).Ulica) + " " + O(u.Adres->at(1).Miejscowosc) + " " +
                   O(u.Adres->at(1).Ulica) + " " + std::to_string(a->PrzekroczonyDziennyLimitDostepow);
        },
        "0:OK Anna Żak 1980-01-01 2024-05-06 Piotrkowska Kraków - 0");
    add("pobierzCzlonkowRodzinyUbezpieczonego",
        [](zla_PortType& p) {
            pobierzCzlonkowRodzinyUbezpieczonego r;
            r.IdSesji = "S1";
            r.Ubezpieczony = Ubezp("80010112345");
            r.KontekstDostepu = KontekstDostepu::SzczegolyNowe;
            auto a = p.pobierzCzlonkowRodzinyUbezpieczonego(r);
            std::string out = Txt(a->Rezultat);
            for (const auto& m : *a->CzlonekRodzinyUbezpieczonego)
                out += " " + m.Imie + "/" + Dzien(m.DataUrodzenia);
            return out;
        },
        "0:OK Ola/2015-06-07 Ewa/1950-02-03");
    add("pobierzDanePlatnika",
        [](zla_PortType& p) {
            pobierzDanePlatnika r;
            r.IdSesji = "S1";
            r.Platnik = std::make_unique<docTypeRef_IdentyfikacjaPlatnika>();
            r.Platnik->Nip = "5260250274";
            auto a = p.pobierzDanePlatnika(r);
            const auto& d = **a->DanePlatnika;
            return Txt(a->Rezultat) + " " + O(d.PlatnikIstnieje) + " " + O(d.Nazwa) + " " + O(d.Imie) + " " +
                   std::to_string(d.MaProfilPue);
        },
        "0:OK tak Przychodnia sp. z o.o. - 0");
    add("pobierzAdresyPlacowek",
        [](zla_PortType& p) {
            pobierzAdresyPlacowek r;
            r.IdSesji = "S1";
            r.NIP = "5260250274";
            auto a = p.pobierzAdresyPlacowek(r);
            const auto& ad = a->AdresyPlacowek->at(0);
            return Txt(a->Rezultat) + " " + O(a->NazwaPlatnika) + " " + O(ad.KodPocztowy) + " " + O(ad.Ulica) + " " +
                   O(ad.NumerDomu) + "/" + O(ad.NumerLokalu) + " " + std::to_string(N(a->AdresyPlacowek));
        },
        "0:OK Przychodnia sp. z o.o. 00-001 Długa 5/2 1");
    add("pobierzDaneLekarza",
        [](zla_PortType& p) {
            pobierzDaneLekarza r;
            r.IdSesji = "S1";
            auto a = p.pobierzDaneLekarza(r);
            const auto& d = **a->DaneLekarza;
            return Txt(a->Rezultat) + " " + O(d.Imie) + " " + O(d.NumerPrawaWykonywaniaZawodu) + " " +
                   O((*d.StatusLekarza)->Status) + " " + O(d.PosiadanaSpecjalizacja->at(0).StopienSpecjalizacji) + " " +
                   O(d.Adres->at(0).Miejscowosc) + " " + O(d.MiejsceWykonywaniaZawodu->at(0).NIP) + " " + O(d.Pesel);
        },
        "0:OK Jan 1234567 AKTYWNY II Gdańsk 5260250274 -");
    add("pobierzMiejsceWykonywaniaZawodu",
        [](zla_PortType& p) {
            pobierzMiejsceWykonywaniaZawodu r;
            r.IdSesji = "S1";
            auto a = p.pobierzMiejsceWykonywaniaZawodu(r);
            const auto& m = *a->MiejsceWykonywaniaZawodu;
            return Txt(a->Rezultat) + " " + O(m.at(0).Nazwa) + " " + O(m.at(0).AdresEMail) + " " + O(m.at(1).Nazwa) +
                   " " + O(m.at(1).NIP) + " " + O(m.at(0).IdMiejsca);
        },
        "0:OK Gabinet g@example.pl Szpital - -");
    add("pobierzKodChoroby",
        [](zla_PortType& p) {
            pobierzKodChoroby r;
            r.IdSesji = "S1";
            r.Stronicowanie = Strona(1, 2);
            auto a = p.pobierzKodChoroby(r);
            const auto& k = *a->NumerStatystycznyChoroby;
            return Txt(a->Rezultat) + " " + O(a->LiczbaWszystkichRekordow) + " " + k.at(0).StatystycznyKodChoroby + " " +
                   O(k.at(0).Opis) + " " + k.at(1).Nazwa + " " + O(k.at(1).Opis);
        },
        "0:OK 1234 J10 wywołana wirusem Grypa, wirus nieokreślony -");
    add("pobierzOpisChoroby",
        [](zla_PortType& p) {
            pobierzOpisChoroby r;
            r.IdSesji = "S1";
            r.StatystycznyKodChoroby = "J10";
            auto a = p.pobierzOpisChoroby(r);
            return Txt(a->Rezultat) + " " + O(a->NazwaChoroby) + " " + O(a->OpisChoroby);
        },
        "0:OK Grypa wywołana wirusem");
    add("pobierzLiterowyKodChoroby",
        [](zla_PortType& p) {
            pobierzLiterowyKodChoroby r;
            r.IdSesji = "S1";
            r.DataPoczatkuNiezdolnosci = "2024-03-01";
            r.StatystycznyKodChoroby = "J10";
            r.Ubezpieczony = Ubezp("80010112345");
            auto a = p.pobierzLiterowyKodChoroby(r);
            return Txt(a->Rezultat) + " " + O(a->KodA) + " " + O(a->KodD);
        },
        "0:OK tak nie");
    add("sprawdzProfilRehabilitacji",
        [](zla_PortType& p) {
            sprawdzProfilRehabilitacji r;
            r.IdSesji = "S1";
            r.KodChoroby = "M54";
            auto a = p.sprawdzProfilRehabilitacji(r);
            return Txt(a->Rezultat) + " " + O(a->ProfilRehabilitacji);
        },
        "0:OK narząd ruchu");
    add("pobierzSlownikKodowPokrewienstwa",
        [](zla_PortType& p) {
            pobierzSlownikKodowPokrewienstwa r;
            r.IdSesji = "S1";
            auto a = p.pobierzSlownikKodowPokrewienstwa(r);
            std::string out = Txt(a->Rezultat);
            for (const auto& k : *a->KodPokrewienstwa)
                out += " " + k.Kod + "=" + k.Opis;
            return out;
        },
        "0:OK 1=dziecko 2=małżonek");
    add("pobierzDaneAsystentow",
        [](zla_PortType& p) {
            pobierzDaneAsystentow r;
            r.IdSesji = "S1";
            auto a = p.pobierzDaneAsystentow(r);
            const auto& d = a->DaneAsystenta->at(0);
            return Txt(a->Rezultat) + " " + d.Id + " " + d.Imie + " " + d.Nazwisko;
        },
        "0:OK A1 Ewa Kowal");
    add("pobierzListeLekarzyAsystenta",
        [](zla_PortType& p) {
            pobierzListeLekarzyAsystenta r;
            r.IdSesji = "S1";
            r.IdMiejsca = "M1";
            auto a = p.pobierzListeLekarzyAsystenta(r);
            const auto& l = a->LekarzeAsystenta->at(0);
            return Txt(a->Rezultat) + " " + l.ImiePierwsze + " " + l.Nazwisko + " " + l.NPWZ;
        },
        "0:OK Jan Nowak 1234567");
    add("pobierzUprawnieniaAsystentaDoMiejsc",
        [](zla_PortType& p) {
            pobierzUprawnieniaAsystentaDoMiejsc r;
            r.IdSesji = "S1";
            r.IdAsystenta = "A1";
            auto a = p.pobierzUprawnieniaAsystentaDoMiejsc(r);
            const auto& u = a->UprawnienieAsystentaDoMiejsca->at(0);
            return Txt(a->Rezultat) + " " + u.IdMiejsca + " " + u.Nazwa + " " + O(u.Miejscowosc) + " " + O(u.Ulica) +
                   " " + std::to_string(u.UprawnienieDoZla);
        },
        "0:OK M1 Gabinet Gdańsk - 1");
    add("usunUprawnienieAsystentaDoMiejsca",
        [](zla_PortType& p) {
            usunUprawnienieAsystentaDoMiejsca r;
            r.IdSesji = "S1";
            r.IdAsystenta = "A1";
            r.IdMiejsca = "M1";
            return Txt(p.usunUprawnienieAsystentaDoMiejsca(r)->Rezultat);
        },
        "0:OK");
    add("przywrocUprawnienieAsystentaDoMiejsca",
        [](zla_PortType& p) {
            przywrocUprawnienieAsystentaDoMiejsca r;
            r.IdSesji = "S1";
            r.IdAsystenta = "A1";
            r.IdMiejsca = "M1";
            return Txt(p.przywrocUprawnienieAsystentaDoMiejsca(r)->Rezultat);
        },
        "0:OK");
    const std::string zla = "[80010112345 - Żak 0 1 ZX1234567][- AB123 - - - ZY7654321]";
    add("pobierzListeZlaUbezpieczonego",
        [](zla_PortType& p) {
            pobierzListeZlaUbezpieczonego r;
            r.IdSesji = "S1";
            r.Ubezpieczony = Ubezp("80010112345");
            r.Stronicowanie = Strona(1, 2);
            r.Sortowanie.Ustaw().push_back({ZaswiadczenieLekarskieKsiKolumnyEnumeracja::DataWystawieniaZla,
                                            SortowanieEnumeracja::DESC});
            r.KontekstDostepu = KontekstDostepu::WyszukanieZla;
            auto a = p.pobierzListeZlaUbezpieczonego(r);
            return Txt(a->Rezultat) + " " + O(a->LiczbaWszystkichRekordow) + " " + Zla(a->ZaswiadczenieLekarskie);
        },
        "0:OK 57 " + zla);
    add("pobierzListePrzetworzonychZlaLekarza",
        [](zla_PortType& p) {
            pobierzListePrzetworzonychZlaLekarza r;
            r.IdSesji = "S1";
            r.Stronicowanie = Strona(1, 2);
            auto& f = r.Filtrowanie.Ustaw();
            f = std::make_unique<docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie>();
            f->WarunekFiltrowania.push_back(
                {ZaswiadczenieLekarskieKsiKolumnyEnumeracja::NazwiskoUbezpieczonego, OperatorEnum::startsWith, "Ż"});
            f->LogiczneZlaczenieWarunkow = OperatorAndOrEnum::AND_;
            r.KontekstDostepu = KontekstDostepu::WyszukanieZla;
            r.NipPlacowki = "5260250274";
            auto a = p.pobierzListePrzetworzonychZlaLekarza(r);
            return Txt(a->Rezultat) + " " + O(a->LiczbaWszystkichRekordow) + " " + Zla(a->ZaswiadczenieLekarskie);
        },
        "0:OK 2 " + zla);
    add("pobierzListeBiezacychZlaLekarza",
        [](zla_PortType& p) {
            pobierzListeBiezacychZlaLekarza r;
            r.IdSesji = "S1";
            r.Stronicowanie = Strona(1, 2);
            r.Sortowanie.Ustaw().push_back(
                {ZaswiadczenieLekarskiePueKolumnyEnumeracja::SeriaNumerZla, SortowanieEnumeracja::ASC});
            r.KontekstDostepu = KontekstDostepu::WyszukanieZla;
            auto a = p.pobierzListeBiezacychZlaLekarza(r);
            return Txt(a->Rezultat) + " " + O(a->LiczbaWszystkichRekordow) + " " + Zla(a->ZaswiadczenieLekarskie);
        },
        "0:OK 3 " + zla);
    const std::string pelne = "Anna Żak Łódź 1980-01-01 2024-03-01..2024-03-10 2 nie 1234567 5260250274 WYSLANE "
                              "ZX1234567 tak -";
    add("pobierzSzczegolyZlaBiezace",
        [](zla_PortType& p) {
            pobierzSzczegolyZlaBiezace r;
            r.IdSesji = "S1";
            r.SeriaNumerZla = Snz("1234567");
            r.KontekstDostepu = KontekstDostepu::SzczegolyAnulowanie;
            auto a = p.pobierzSzczegolyZlaBiezace(r);
            return Txt(a->Rezultat) + " " + Pelne(**a->ZaswiadczenieBiezaceSzczegoly);
        },
        "0:OK " + pelne);
    add("pobierzSzczegolyZlaPrzetworzone",
        [](zla_PortType& p) {
            pobierzSzczegolyZlaPrzetworzone r;
            r.IdSesji = "S1";
            r.SeriaNumerZla = Snz("1234567");
            r.KontekstDostepu = KontekstDostepu::SzczegolyPlatnik;
            auto a = p.pobierzSzczegolyZlaPrzetworzone(r);
            const auto& k = **a->ZaswiadczenieLekarskieKorygujace;
            return Txt(a->Rezultat) + " " + Pelne(**a->ZaswiadczeniePrzetworzoneSzczegoly) + " | " +
                   O(k.IdentyfikatorUbezpieczonego) + " " +
                   std::to_string(static_cast<int>(*k.TypIdentyfikatoraUbezpieczonego)) + " " +
                   O(k.DataUstaniaNiezdolnosciDoPracy) + " " + O(k.SeriaNumerZla) + " " + O(k.NazwaTjo);
        },
        "0:OK " + pelne + " | AB123 1 2024-03-05 ZX7654321 -");
    add("pobierzStatusyDrukowZla",
        [](zla_PortType& p) {
            pobierzStatusyDrukowZla r;
            r.IdSesji = "S1";
            r.Stronicowanie = Strona(1, 10);
            auto& f = r.Filtrowanie.Ustaw();
            f = std::make_unique<docTypeRef_DrukZlaFiltrowanie>();
            f->WarunekFiltrowania.emplace_back();
            f->WarunekFiltrowania.back().Kolumna = DrukZlaKolumnyEnumeracja::Status;
            f->WarunekFiltrowania.back().Operator = OperatorEnum::isNotEmpty;
            auto a = p.pobierzStatusyDrukowZla(r);
            std::string out = Txt(a->Rezultat) + " " + O(a->LiczbaWszystkichRekordow);
            for (const auto& s : *a->StatusDruku)
                out += " " + s.SeriaNumer + "=" + std::to_string(static_cast<int>(s.Status));
            return out;
        },
        "0:OK 2 ZX1234567=1 ZX1234568=7");
    add("pobierzListePowiazanychZla",
        [](zla_PortType& p) {
            pobierzListePowiazanychZla r;
            r.IdSesji = "S1";
            r.Zla = Snz("1234567");
            auto a = p.pobierzListePowiazanychZla(r);
            const auto& z = a->PowiazaneZla->at(0);
            return Txt(a->Rezultat) + " " + O(a->LiczbaPowiazanychZla) + " " + z.Seria + z.Numer + " " +
                   z.StatusPrzetwarzania + " " + z.DataWystawienia + " " + z.IdentyfikatorPlatnika + " " +
                   z.TypIdentyfikatoraPlatnika + " " + O(z.ImieAsystenta);
        },
        "0:OK 1 ZX1234568 PRZETWORZONE 2024-03-11 5260250274 N -");
    add("pobierzListeZlaPodobnych",
        [](zla_PortType& p) {
            pobierzListeZlaPodobnych r;
            r.IdSesji = "S1";
            r.DaneZla = std::make_unique<docTypeRef_DaneZla>();
            r.DaneZla->DataWystawieniaZla = "2024-03-01";
            r.DaneZla->PeselUbezpieczonego = "80010112345";
            r.DaneZla->NiezdolnoscDoPracyOd = "2024-03-01";
            r.DaneZla->NiezdolnoscDoPracyDo = "2024-03-10";
            r.DaneZla->DanePlatnika.push_back({"5260250274", "N"});
            auto a = p.pobierzListeZlaPodobnych(r);
            const auto& z = a->ZaswiadczenieLekarskie.at(0);
            return Txt(a->Rezultat) + " " + a->LiczbaZlaPodobnych + " " + z.Wynik + " " + O(z.PeselUbezpieczonego) +
                   " " + O(z.NiezdolnoscDoPracyOd) + " " + O(z.SeriaZla) + O(z.NumerZla) + " " + z.StatusPrzetwarzania;
        },
        "0:OK 1 PODOBNE 80010112345 2024-03-01 ZX1234567 PRZETWORZONE");
    add("pobierzListePr4Ubezpieczonego",
        [](zla_PortType& p) {
            pobierzListePr4Ubezpieczonego r;
            r.IdSesji = "S1";
            r.Stronicowanie = Strona(1, 10);
            r.Ubezpieczony = Ubezp("80010112345");
            r.DataOd = "2024-01-01";
            r.KontekstDostepu = KontekstDostepu::WystawienieZla;
            auto a = p.pobierzListePr4Ubezpieczonego(r);
            const auto& w = a->WniosekPr4->at(0);
            return Txt(a->Rezultat) + " " + O(a->LiczbaWszystkichRekordow) + " " + w.DataWystawienia + " " +
                   w.NumerStatystycznyChoroby + " " + w.NpwzLekarza + " " + w.ImieLekarza + " " + w.NazwiskoLekarza;
        },
        "0:OK 1 2024-02-01 M54 1234567 Jan Nowak");
    add("walidujWniosek",
        [](zla_PortType& p) {
            walidujWniosek r;
            r.IdSesji = "S1";
            r.DokumentXml = "<PR4>&</PR4>";
            r.TypDokumentu = RodzajWnioskuEnumeracja::PR_4;
            auto a = p.walidujWniosek(r);
            const auto& w = **a->RezultatWalidacji;
            return Txt(a->Rezultat) + " " + std::to_string(static_cast<int>(w.Rezultat)) + " " +
                   w.BladWalidacji->at(0).KodBledu + " " + w.BladWalidacji->at(0).OpisBledu;
        },
        "0:OK 2 W1 Uwaga");
    add("wyslijWniosek",
        [](zla_PortType& p) {
            wyslijWniosek r;
            r.IdSesji = "S1";
            r.DokumentXml = "<FZLA/>";
            r.TypDokumentu = RodzajWnioskuEnumeracja::FZLA;
            auto a = p.wyslijWniosek(r);
            return Txt(a->Rezultat) + " " + std::to_string(static_cast<int>((*a->RezultatWalidacji)->Rezultat)) + " " +
                   O(a->WynikWyslania) + " " + (*a->UtworzoneUPP)->UPP;
        },
        "0:OK 0 WYSLANO <UPP/>");
    // The request bodies as the channel receives them.
    const std::map<std::string, std::string> sent = {
        {"pobierzDaneUbezpieczonego",
         "<zus:pobierzDaneUbezpieczonego><IdSesji>S1</IdSesji><Ubezpieczony><Pesel>80010112345</Pesel>"
         "</Ubezpieczony><KontekstDostepu>WystawienieZla</KontekstDostepu></zus:pobierzDaneUbezpieczonego>"},
        {"pobierzCzlonkowRodzinyUbezpieczonego",
         "<zus:pobierzCzlonkowRodzinyUbezpieczonego><IdSesji>S1</IdSesji><Ubezpieczony>"
         "<Pesel>80010112345</Pesel></Ubezpieczony><KontekstDostepu>SzczegolyNowe</KontekstDostepu>"
         "</zus:pobierzCzlonkowRodzinyUbezpieczonego>"},
        {"pobierzDanePlatnika",
         "<zus:pobierzDanePlatnika><IdSesji>S1</IdSesji><Platnik><Nip>5260250274</Nip></Platnik>"
         "</zus:pobierzDanePlatnika>"},
        {"pobierzAdresyPlacowek",
         "<zus:pobierzAdresyPlacowek><IdSesji>S1</IdSesji><NIP>5260250274</NIP>"
         "</zus:pobierzAdresyPlacowek>"},
        {"pobierzDaneLekarza",
         "<zus:pobierzDaneLekarza><IdSesji>S1</IdSesji></zus:pobierzDaneLekarza>"},
        {"pobierzMiejsceWykonywaniaZawodu",
         "<zus:pobierzMiejsceWykonywaniaZawodu><IdSesji>S1</IdSesji></zus:pobierzMiejsceWykonywaniaZawodu>"},
        {"pobierzKodChoroby",
         "<zus:pobierzKodChoroby><IdSesji>S1</IdSesji><Stronicowanie><RekordyOd>1</RekordyOd>"
         "<LiczbaRekordow>2</LiczbaRekordow></Stronicowanie></zus:pobierzKodChoroby>"},
        {"pobierzOpisChoroby",
         "<zus:pobierzOpisChoroby><IdSesji>S1</IdSesji>"
         "<StatystycznyKodChoroby>J10</StatystycznyKodChoroby></zus:pobierzOpisChoroby>"},
        {"pobierzLiterowyKodChoroby",
         "<zus:pobierzLiterowyKodChoroby><IdSesji>S1</IdSesji>"
         "<DataPoczatkuNiezdolnosci>2024-03-01</DataPoczatkuNiezdolnosci>"
         "<StatystycznyKodChoroby>J10</StatystycznyKodChoroby><Ubezpieczony><Pesel>80010112345</Pesel>"
         "</Ubezpieczony></zus:pobierzLiterowyKodChoroby>"},
        {"sprawdzProfilRehabilitacji",
         "<zus:sprawdzProfilRehabilitacji><IdSesji>S1</IdSesji><KodChoroby>M54</KodChoroby>"
         "</zus:sprawdzProfilRehabilitacji>"},
        {"pobierzSlownikKodowPokrewienstwa",
         "<zus:pobierzSlownikKodowPokrewienstwa><IdSesji>S1</IdSesji>"
         "</zus:pobierzSlownikKodowPokrewienstwa>"},
        {"pobierzDaneAsystentow",
         "<zus:pobierzDaneAsystentow><IdSesji>S1</IdSesji></zus:pobierzDaneAsystentow>"},
        {"pobierzListeLekarzyAsystenta",
         "<zus:pobierzListeLekarzyAsystenta><IdSesji>S1</IdSesji><IdMiejsca>M1</IdMiejsca>"
         "</zus:pobierzListeLekarzyAsystenta>"},
        {"pobierzUprawnieniaAsystentaDoMiejsc",
         "<zus:pobierzUprawnieniaAsystentaDoMiejsc><IdSesji>S1</IdSesji><IdAsystenta>A1</IdAsystenta>"
         "</zus:pobierzUprawnieniaAsystentaDoMiejsc>"},
        {"usunUprawnienieAsystentaDoMiejsca",
         "<zus:usunUprawnienieAsystentaDoMiejsca><IdSesji>S1</IdSesji><IdAsystenta>A1</IdAsystenta>"
         "<IdMiejsca>M1</IdMiejsca></zus:usunUprawnienieAsystentaDoMiejsca>"},
        {"przywrocUprawnienieAsystentaDoMiejsca",
         "<zus:przywrocUprawnienieAsystentaDoMiejsca><IdSesji>S1</IdSesji><IdAsystenta>A1</IdAsystenta>"
         "<IdMiejsca>M1</IdMiejsca></zus:przywrocUprawnienieAsystentaDoMiejsca>"},
        {"pobierzListeZlaUbezpieczonego",
         "<zus:pobierzListeZlaUbezpieczonego><IdSesji>S1</IdSesji><Ubezpieczony><Pesel>80010112345</Pesel>"
         "</Ubezpieczony><Stronicowanie><RekordyOd>1</RekordyOd><LiczbaRekordow>2</LiczbaRekordow>"
         "</Stronicowanie><Sortowanie><WarunekSortowania><Kolumna>DataWystawieniaZla</Kolumna>"
         "<Kierunek>DESC</Kierunek></WarunekSortowania></Sortowanie>"
         "<KontekstDostepu>WyszukanieZla</KontekstDostepu></zus:pobierzListeZlaUbezpieczonego>"},
        {"pobierzListePrzetworzonychZlaLekarza",
         "<zus:pobierzListePrzetworzonychZlaLekarza><IdSesji>S1</IdSesji><Stronicowanie>"
         "<RekordyOd>1</RekordyOd><LiczbaRekordow>2</LiczbaRekordow></Stronicowanie><Filtrowanie>"
         "<WarunekFiltrowania><Kolumna>NazwiskoUbezpieczonego</Kolumna><Operator>startsWith</Operator>"
         "<Wartosc>Ż</Wartosc></WarunekFiltrowania>"
         "<LogiczneZlaczenieWarunkow>AND</LogiczneZlaczenieWarunkow></Filtrowanie>"
         "<KontekstDostepu>WyszukanieZla</KontekstDostepu><NipPlacowki>5260250274</NipPlacowki>"
         "</zus:pobierzListePrzetworzonychZlaLekarza>"},
        {"pobierzListeBiezacychZlaLekarza",
         "<zus:pobierzListeBiezacychZlaLekarza><IdSesji>S1</IdSesji><Stronicowanie>"
         "<RekordyOd>1</RekordyOd><LiczbaRekordow>2</LiczbaRekordow></Stronicowanie><Sortowanie>"
         "<WarunekSortowania><Kolumna>SeriaNumerZla</Kolumna><Kierunek>ASC</Kierunek></WarunekSortowania>"
         "</Sortowanie><KontekstDostepu>WyszukanieZla</KontekstDostepu>"
         "</zus:pobierzListeBiezacychZlaLekarza>"},
        {"pobierzSzczegolyZlaBiezace",
         "<zus:pobierzSzczegolyZlaBiezace><IdSesji>S1</IdSesji><SeriaNumerZla><Seria>ZX</Seria>"
         "<Numer>1234567</Numer></SeriaNumerZla><KontekstDostepu>SzczegolyAnulowanie</KontekstDostepu>"
         "</zus:pobierzSzczegolyZlaBiezace>"},
        {"pobierzSzczegolyZlaPrzetworzone",
         "<zus:pobierzSzczegolyZlaPrzetworzone><IdSesji>S1</IdSesji><SeriaNumerZla><Seria>ZX</Seria>"
         "<Numer>1234567</Numer></SeriaNumerZla><KontekstDostepu>SzczegolyPlatnik</KontekstDostepu>"
         "</zus:pobierzSzczegolyZlaPrzetworzone>"},
        {"pobierzStatusyDrukowZla",
         "<zus:pobierzStatusyDrukowZla><IdSesji>S1</IdSesji><Stronicowanie><RekordyOd>1</RekordyOd>"
         "<LiczbaRekordow>10</LiczbaRekordow></Stronicowanie><Filtrowanie><WarunekFiltrowania>"
         "<Kolumna>Status</Kolumna><Operator>isNotEmpty</Operator></WarunekFiltrowania>"
         "<LogiczneZlaczenieWarunkow>AND</LogiczneZlaczenieWarunkow></Filtrowanie>"
         "</zus:pobierzStatusyDrukowZla>"},
        {"pobierzListePowiazanychZla",
         "<zus:pobierzListePowiazanychZla><IdSesji>S1</IdSesji><Zla><Seria>ZX</Seria>"
         "<Numer>1234567</Numer></Zla></zus:pobierzListePowiazanychZla>"},
        {"pobierzListeZlaPodobnych",
         "<zus:pobierzListeZlaPodobnych><IdSesji>S1</IdSesji><DaneZla>"
         "<DataWystawieniaZla>2024-03-01</DataWystawieniaZla>"
         "<PeselUbezpieczonego>80010112345</PeselUbezpieczonego>"
         "<NiezdolnoscDoPracyOd>2024-03-01</NiezdolnoscDoPracyOd>"
         "<NiezdolnoscDoPracyDo>2024-03-10</NiezdolnoscDoPracyDo><DanePlatnika>"
         "<IdentyfikatorPlatnika>5260250274</IdentyfikatorPlatnika>"
         "<TypIdentyfikatoraPlatnika>N</TypIdentyfikatoraPlatnika></DanePlatnika></DaneZla>"
         "</zus:pobierzListeZlaPodobnych>"},
        {"pobierzListePr4Ubezpieczonego",
         "<zus:pobierzListePr4Ubezpieczonego><IdSesji>S1</IdSesji><Stronicowanie><RekordyOd>1</RekordyOd>"
         "<LiczbaRekordow>10</LiczbaRekordow></Stronicowanie><Ubezpieczony><Pesel>80010112345</Pesel>"
         "</Ubezpieczony><DataOd>2024-01-01</DataOd><KontekstDostepu>WystawienieZla</KontekstDostepu>"
         "</zus:pobierzListePr4Ubezpieczonego>"},
        {"walidujWniosek",
         "<zus:walidujWniosek><IdSesji>S1</IdSesji><DokumentXml>&lt;PR4&gt;&amp;&lt;/PR4&gt;</DokumentXml>"
         "<TypDokumentu>PR_4</TypDokumentu></zus:walidujWniosek>"},
        {"wyslijWniosek",
         "<zus:wyslijWniosek><IdSesji>S1</IdSesji><DokumentXml>&lt;FZLA/&gt;</DokumentXml>"
         "<TypDokumentu>FZLA</TypDokumentu></zus:wyslijWniosek>"},
    };
    for (RoundTrip& r : c)
        r.body = sent.at(r.operation);
    return c;
}

} // namespace

TEST_F(ZusKanal, EveryOperationRoundTrips)
{
    const auto cases = Cases();
    ASSERT_EQ(cases.size(), 19u);
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/zus_kopie_XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    port_->UstawKatalogKopii(folder);
    for (const RoundTrip& c : cases) {
        // The canned reply is one the published description allows.
        EXPECT_EQ(test::ValidateZusElement(Wrapped(c.operation, c.reply)), std::vector<std::string>{}) << c.operation;
        fake_.Odpowiadaj(c.operation, c.reply);
        const std::size_t before = fake_.Liczba();
        std::string read;
        EXPECT_EQ(Blad([&] { read = c.call(*port_); }), "") << c.operation;
        EXPECT_EQ(read, c.read) << c.operation;
        ASSERT_EQ(fake_.Liczba(), before + 1) << c.operation;
        const auto got = fake_.Odebrane_().back();
        EXPECT_EQ(got.operacja, c.operation);
        EXPECT_EQ(got.akcja, std::string("\"zus_channel_zla_Binder_") + c.operation + "\"");
        EXPECT_EQ(got.contentType, "text/xml; charset=\"utf-8\"");
        EXPECT_EQ(test::ValidateZusEnvelope(got.body), std::vector<std::string>{}) << c.operation;
    }
    // Two copies per operation, private, the session identifiers masked.
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        ++files;
        struct stat st {};
        ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << e.path();
        const std::string text = Plik(e.path());
        EXPECT_EQ(text.find(">S1<"), std::string::npos) << e.path();
        EXPECT_EQ(text.find(">S3sja01<"), std::string::npos) << e.path();
    }
    EXPECT_EQ(files, 38u);
    for (const RoundTrip& c : cases) {
        EXPECT_TRUE(fs::exists(fs::path(folder) / (std::string(c.operation) + "_request.xml"))) << c.operation;
        EXPECT_TRUE(fs::exists(fs::path(folder) / (std::string(c.operation) + "_response.xml"))) << c.operation;
    }
    fs::remove_all(folder);
}

TEST_F(ZusKanal, EveryLookUpRoundTripsAgainstTheCannedReplies)
{
    const auto cases = Wyszukiwania();
    ASSERT_EQ(cases.size(), 27u);
    std::set<std::string> all;
    for (const auto& c : Cases())
        all.insert(c.operation);
    for (const RoundTrip& c : cases) {
        all.insert(c.operation);
        ASSERT_FALSE(c.reply.empty()) << c.operation;
        EXPECT_EQ(test::ValidateZusElement(Wrapped(c.operation, c.reply)), std::vector<std::string>{}) << c.operation;
        const std::size_t before = fake_.Liczba();
        std::string read;
        EXPECT_EQ(Blad([&] { read = c.call(*port_); }), "") << c.operation;
        EXPECT_EQ(read, c.read) << c.operation;
        ASSERT_EQ(fake_.Liczba(), before + 1) << c.operation;
        const auto got = fake_.Odebrane_().back();
        EXPECT_EQ(got.operacja, c.operation);
        EXPECT_EQ(got.akcja, std::string("\"zus_channel_zla_Binder_") + c.operation + "\"");
        EXPECT_EQ(test::ValidateZusEnvelope(got.body), std::vector<std::string>{}) << c.operation;
        const std::string open = "<zus:" + std::string(c.operation) + ">";
        const std::string close = "</zus:" + std::string(c.operation) + ">";
        const std::size_t from = got.body.find(open), to = got.body.find(close);
        ASSERT_NE(from, std::string::npos) << c.operation;
        ASSERT_NE(to, std::string::npos) << c.operation;
        EXPECT_EQ(got.body.substr(from, to + close.size() - from), c.body) << c.operation;
    }
    // With the operations of sending and numbering: every operation of the port.
    EXPECT_EQ(all, std::set<std::string>(OperacjePortu().begin(), OperacjePortu().end()));
}

TEST_F(ZusKanal, FailuresGiveTheirMessages)
{
    const std::string url = fake_.Adres();
    auto logout = [](zla_PortType& p) {
        usunSesje r;
        r.IdSesji = "S1";
        return p.usunSesje(r);
    };
    struct Case {
        const char* name;
        test::FakeZusKanal::Odpowiedz reply;
        std::string message;
    };
    auto raw = [](std::string text, int status = 200, std::string type = "text/xml; charset=utf-8") {
        test::FakeZusKanal::Odpowiedz o;
        o.surowa = std::move(text);
        o.status = status;
        o.contentType = std::move(type);
        return o;
    };
    test::FakeZusKanal::Odpowiedz fault;
    fault.fault = true;
    fault.faultString = "Sesja wygasła";
    const std::string env = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>";
    const std::vector<Case> cases = {
        {"fault", fault, "Sesja wygasła"},
        {"HTML error page", raw("<html><body>Błąd</body></html>", 200, "text/html"),
         "Odpowiedź usługi " + url + " nie jest komunikatem SOAP"},
        {"HTML with HTTP 502", raw("<html><body>Bad Gateway</body></html>", 502, "text/html"),
         "Usługa " + url + " odpowiedziała kodem HTTP 502 bez komunikatu SOAP"},
        {"truncated", raw(env + "<ns2:usunSesjeResponse xmlns:ns2=\"" + test::kZusWsdlNamespace + "\"><Rezultat>"),
         "Odpowiedź usługi " + url + " nie jest komunikatem SOAP"},
        {"foreign response element",
         raw(env + "<ns2:pobierzOswiadczenieResponse xmlns:ns2=\"" + test::kZusWsdlNamespace +
             "\"/></soapenv:Body></soapenv:Envelope>"),
         "Odpowiedź usługi ZUS nie jest odpowiedzią na operację usunSesje (otrzymano pobierzOswiadczenieResponse)"},
        {"response in another namespace",
         raw(env + "<ns2:usunSesjeResponse xmlns:ns2=\"urn:inny\"/></soapenv:Body></soapenv:Envelope>"),
         "Odpowiedź usługi ZUS nie jest odpowiedzią na operację usunSesje (otrzymano usunSesjeResponse)"},
        {"DTD with an entity",
         raw("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"zly\">]>" + env +
             "<ns2:usunSesjeResponse xmlns:ns2=\"" + test::kZusWsdlNamespace +
             "\">&e;</ns2:usunSesjeResponse></soapenv:Body></soapenv:Envelope>"),
         "Odpowiedź usługi " + url + " nie jest komunikatem SOAP"},
    };
    for (const Case& c : cases) {
        fake_.Odpowiadaj("usunSesje", c.reply);
        std::unique_ptr<usunSesjeResponse> got;
        EXPECT_EQ(Blad([&] { got = logout(*port_); }), c.message) << c.name;
        EXPECT_EQ(got, nullptr) << c.name;
    }
    // A fault is a SoapFault carrying the fault string whole.
    fake_.Odpowiadaj("usunSesje", fault);
    EXPECT_THROW(logout(*port_), SoapFault);

    // Over the size cap.
    ZusKanalUstawienia small = settings_;
    small.MaxReplyBytes = 1024;
    fake_.Odpowiadaj("usunSesje", std::string(kOk) + "<!--" + std::string(4000, 'x') + "-->");
    EXPECT_THROW(logout(*Port(url, small)), SoapReplyTooLarge);

    // Wrong credentials: the channel answers 401.
    fake_.Odpowiadaj("usunSesje", kOk);
    auto wrong = GetZlaPortType(url, nullptr, settings_);
    wrong->UstawUwierzytelnienie(kUser, "inne");
    EXPECT_EQ(Blad([&] { logout(*wrong); }), "Usługa " + url + " odpowiedziała kodem HTTP 401 bez komunikatu SOAP");
    auto none = GetZlaPortType(url, nullptr, settings_);
    EXPECT_EQ(Blad([&] { logout(*none); }), "Usługa " + url + " odpowiedziała kodem HTTP 401 bez komunikatu SOAP");
}

TEST_F(ZusKanal, ConnectionFailures)
{
    fake_.Odpowiadaj("usunSesje", kOk);
    auto logout = [](zla_PortType& p) {
        usunSesje r;
        r.IdSesji = "S1";
        p.usunSesje(r);
    };
    const std::string path = fake_.Sciezka();
    // A closed port.
    int closed = 0;
    {
        test::TestCa other;
        test::FakeZusKanal gone(other, kUser, kPassword);
        closed = gone.Port();
    }
    struct Case {
        const char* name;
        std::string address;
        ZusKanalUstawienia settings;
    };
    ZusKanalUstawienia untrusted = settings_;
    untrusted.CaFile.clear();   // the system's roots do not know the test CA
    ZusKanalUstawienia slow = settings_;
    slow.TimeoutMs = 300;
    const std::vector<Case> cases = {
        {"closed port", "https://127.0.0.1:" + std::to_string(closed) + path, settings_},
        {"untrusted certificate", fake_.Adres(), untrusted},
        {"certificate of another name", "https://localhost:" + std::to_string(fake_.Port()) + path, settings_},
        {"time-out", fake_.Adres(), slow},
    };
    test::FakeZusKanal::Odpowiedz late;
    late.tresc = kOk;
    late.opoznienieMs = 1500;
    for (const Case& c : cases) {
        if (std::string(c.name) == "time-out")
            fake_.Odpowiadaj("usunSesje", late);
        auto port = Port(c.address, c.settings);
        std::string message;
        try {
            logout(*port);
        } catch (const SoapTransportError& e) {
            message = e.what();
        }
        const std::string prefix = "Brak połączenia z usługą " + c.address + " : ";
        EXPECT_EQ(message.substr(0, prefix.size()), prefix) << c.name << ": " << message;
        EXPECT_GT(message.size(), prefix.size()) << c.name;
    }
}

TEST_F(ZusKanal, DiagnosticCopiesMaskedAndPrivate)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zus_kopie_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;   // made 0700
    fake_.Odpowiadaj("zalogujPodpisem", "<IdSesji>S3sja01</IdSesji>" + std::string(kOk));
    fake_.Odpowiadaj("usunSesje", kOk);
    port_->UstawKatalogKopii(dir.string());
    zalogujPodpisem login;
    login.PodpisaneOswiadczenie = "<o>podpis</o>";
    port_->zalogujPodpisem(login);
    usunSesje logout;
    logout.IdSesji = "S3sja01";
    port_->usunSesje(logout);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"usunSesje_request.xml", "usunSesje_response.xml",
                                               "zalogujPodpisem_request.xml", "zalogujPodpisem_response.xml"}));
    for (const auto& f : files) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / f).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
    }
    const std::string ns = test::kZusWsdlNamespace;
    EXPECT_EQ(Plik(dir / "zalogujPodpisem_request.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/"
              "soap/envelope/\" xmlns:zus=\"" + ns + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
              "<soapenv:Body>\r\n<zus:zalogujPodpisem>\r\n<PodpisaneOswiadczenie>********</PodpisaneOswiadczenie>\r\n"
              "<MetodaWeryfikacji>certyfikat</MetodaWeryfikacji>\r\n</zus:zalogujPodpisem>\r\n</soapenv:Body>\r\n"
              "</soapenv:Envelope>\r\n");
    EXPECT_EQ(Plik(dir / "zalogujPodpisem_response.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/"
              "soap/envelope/\">\r\n<soapenv:Body>\r\n<ns2:zalogujPodpisemResponse xmlns:ns2=\"" + ns + "\">\r\n"
              "<IdSesji>********</IdSesji>\r\n<Rezultat>\r\n<KodBledu>0</KodBledu>\r\n<OpisBledu>OK</OpisBledu>\r\n"
              "</Rezultat>\r\n</ns2:zalogujPodpisemResponse>\r\n</soapenv:Body>\r\n</soapenv:Envelope>\r\n");
    const std::string copy = Plik(dir / "usunSesje_request.xml");
    EXPECT_EQ(copy.find("S3sja01"), std::string::npos);
    EXPECT_NE(copy.find("<IdSesji>********</IdSesji>"), std::string::npos);

    // A second call replaces the file.
    logout.IdSesji = "Inna";
    port_->usunSesje(logout);
    EXPECT_EQ(Plik(dir / "usunSesje_request.xml"), copy);

    // A folder open to others, or missing, fails the exchange before anything is sent.
    const std::size_t sent = fake_.Liczba();
    ::chmod(dir.c_str(), 0755);
    EXPECT_THROW(port_->usunSesje(logout), ZusBladKopii);
    port_->UstawKatalogKopii((dir / "brak").string());
    EXPECT_EQ(Blad([&] { port_->usunSesje(logout); }), "Katalog kopii komunikatów ZUS " + (dir / "brak").string() + " nie istnieje");
    EXPECT_EQ(fake_.Liczba(), sent);
    ::chmod(dir.c_str(), 0700);

    // Without the setting nothing is written.
    fs::remove_all(dir);
    fs::create_directory(dir);
    port_->UstawKatalogKopii("");
    port_->usunSesje(logout);
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(dir);
}

TEST_F(ZusKanal, NothingSecretReachesTheLog)
{
    std::vector<std::string> lines;
    port_->Klient().SetLog([&](const std::string& l) { lines.push_back(l); });
    fake_.Odpowiadaj("zalogujPodpisem", "<IdSesji>S3sja01</IdSesji>" + std::string(kOk));
    zalogujPodpisem login;
    login.PodpisaneOswiadczenie = "<o>podpis-tajny</o>";
    port_->zalogujPodpisem(login);
    ASSERT_FALSE(lines.empty());
    for (const std::string& l : lines)
        for (const char* secret : {kPassword, "S3sja01", "podpis-tajny", "Basic "})
            EXPECT_EQ(l.find(secret), std::string::npos) << l;
}

TEST_F(ZusKanal, PersonalDataOfTheLookUpsNeverReachesTheLog)
{
    std::vector<std::string> lines;
    port_->Klient().SetLog([&](const std::string& l) { lines.push_back(l); });
    for (const RoundTrip& c : Wyszukiwania())
        EXPECT_EQ(Blad([&] { c.call(*port_); }), "") << c.operation;
    ASSERT_FALSE(lines.empty());
    for (const std::string& l : lines)
        for (const char* personal : {"80010112345", "Anna", "Żak", "Piotrkowska", "2024-05-06", "Ola", "AB123", "S1<",
                                     ">S1", kPassword})
            EXPECT_EQ(l.find(personal), std::string::npos) << l;
}

TEST_F(ZusKanal, LookUpRepliesOfAnotherShapeGiveTheClientsMessageAndNoRecord)
{
    auto family = [](zla_PortType& p) {
        pobierzCzlonkowRodzinyUbezpieczonego r;
        r.IdSesji = "S1";
        r.Ubezpieczony = Ubezp("80010112345");
        r.KontekstDostepu = KontekstDostepu::SzczegolyNowe;
        return p.pobierzCzlonkowRodzinyUbezpieczonego(r);
    };
    // Another operation's response element.
    test::FakeZusKanal::Odpowiedz foreign;
    foreign.surowa = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                     "<ns2:pobierzDaneUbezpieczonegoResponse xmlns:ns2=\"" + std::string(test::kZusWsdlNamespace) +
                     "\">" + test::FakeZusKanal::Wzorcowa("pobierzDaneUbezpieczonego") +
                     "</ns2:pobierzDaneUbezpieczonegoResponse></soapenv:Body></soapenv:Envelope>";
    fake_.Odpowiadaj("pobierzCzlonkowRodzinyUbezpieczonego", foreign);
    std::unique_ptr<pobierzCzlonkowRodzinyUbezpieczonegoResponse> got;
    EXPECT_EQ(Blad([&] { got = family(*port_); }),
              "Odpowiedź usługi ZUS nie jest odpowiedzią na operację pobierzCzlonkowRodzinyUbezpieczonego "
              "(otrzymano pobierzDaneUbezpieczonegoResponse)");
    EXPECT_EQ(got, nullptr);
    // An unlisted print status.
    fake_.Odpowiadaj("pobierzStatusyDrukowZla",
                     std::string(kOk) + "<StatusDruku><SeriaNumer>ZX1</SeriaNumer><Status>ZGUBIONY</Status></StatusDruku>");
    std::unique_ptr<pobierzStatusyDrukowZlaResponse> druki;
    EXPECT_EQ(Blad([&] {
                  pobierzStatusyDrukowZla r;
                  r.IdSesji = "S1";
                  r.Stronicowanie = Strona(1, 10);
                  druki = port_->pobierzStatusyDrukowZla(r);
              }),
              "Odpowiedź usługi ZUS: wartość \"ZGUBIONY\" elementu Status nie jest wartością wyliczenia "
              "StatusDrukuEnumeracja");
    EXPECT_EQ(druki, nullptr);
}

// The endpoint of the published description has the form
// ".../ws/zus.channel.<channel>.zla/zus_channel_zla_Port": an installation
// that sets that path reaches the channel there, with the channel's name
// in both its namespace and its path.
TEST(ZusKanalFabryka, TheRequestGoesToThePathOfTheSettings)
{
    test::TestCa ca;
    test::FakeZusKanal fake{ca, kUser, kPassword, "http://zus.pl/b2b/zus/channel/gabinety",
                            "/ws/zus.channel.gabinety.zla/zus_channel_zla_Port"};
    fake.Odpowiadaj("usunSesje", kOk);
    qel::TQelParamList vars;
    vars.WriteAsString("ZUS", "Host", "127.0.0.1");
    vars.WriteAsString("ZUS", "Port", std::to_string(fake.Port()));
    vars.WriteAsString("ZUS", "Kanal", "gabinety");
    vars.WriteAsString("ZUS", "Sciezka", "/ws/zus.channel.%Kanal%.zla/zus_channel_zla_Port");
    vars.WriteAsString("ZUS", "CaFile", ca.CaFile());
    const ZusKanalUstawienia s = ReadZusKanalUstawienia(vars);
    EXPECT_EQ(s.Adres(), fake.Adres());
    auto port = GetZlaPortType("", nullptr, s);
    port->UstawUwierzytelnienie(kUser, kPassword);
    usunSesje r;
    r.IdSesji = "S1";
    EXPECT_EQ(Txt(port->usunSesje(r)->Rezultat), "0:OK");
    ASSERT_EQ(fake.Liczba(), 1u);
    EXPECT_EQ(fake.Odebrane_()[0].akcja, "\"zus_channel_zla_Binder_usunSesje\"");
}

TEST(ZusKanalFabryka, GivenTransportStaysTheCallers)
{
    struct Licznik : HttpTransport {
        int sent = 0;
        HttpReply Send(const HttpRequest&) override
        {
            ++sent;
            return {};
        }
    };
    Licznik transport;
    {
        auto port = GetZlaPortType("", &transport);
        EXPECT_EQ(port->Klient().Url(), "https://pue.zus.pl:8001/ws/zus.channel.dozodoroweV3:zla");
        usunSesje r;
        EXPECT_THROW(port->usunSesje(r), SoapProtocolError);
    }
    EXPECT_EQ(transport.sent, 1);   // still alive after the port ended
}
