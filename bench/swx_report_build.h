/*
 * Fills one TXMLDocument through nested accessors and returns it as XML text. The outer loop adds
 * 1500 sets with one patient each, and the inner loop adds ten services to each set, with one
 * procedure and one settlement position per service.
 */
#pragma once
// The service report of 15 000 services that bench_swx builds; bench_swz
// measures reading a confirmation of the same size against it.
#include "swx_8_7_0.h"

#include <cstdint>
#include <string>

namespace swxbench {

constexpr int kServices = 15000;
// Integer division turns this into the number of sets, so kServices has to stay a multiple of it;
// 15005 services would still give 1500 sets.
constexpr int kServicesPerSet = 10;

inline std::string BuildReport() {
    using namespace qel::swx_8_7_0;
    qel::TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    root->SetTyp("SWX");
    root->SetNfzwersja("8.7");
    root->SetNrgen(1);
    auto* provider = root->GetSwiadczeniodawca();
    provider->SetIdswd("123456789");
    auto* sets = root->GetZestawswiadczen();
    for (int s = 0; s < kServices / kServicesPerSet; ++s) {
        auto* set = sets->Add();
        set->SetIdzestswiad(static_cast<uint32_t>(s + 1));
        set->SetNrwersji(1);
        auto* data = set->GetDanezestawu();
        auto* patient = data->GetPacjent();
        patient->GetIdentpacj()->SetIdosoby("80010112345");
        patient->GetDaneosob()->SetNazwisko("Kowalski");
        patient->GetUprawnienie()->Add()->GetDokument()->GetKarta()->SetNumer("K-" + std::to_string(s));
        auto* services = data->GetSwiadczenie();
        for (int i = 0; i < kServicesPerSet; ++i) {
            auto* service = services->Add();
            // Service ids run on across the sets: s = 2 and i = 3 give 2 * 10 + 3 + 1 = 24.
            service->SetIdswiad(static_cast<uint32_t>(s * kServicesPerSet + i + 1));
            auto* detail = service->GetDaneswiadczenia();
            detail->SetKodswiad("5.01.00.0000001");
            detail->SetDataod("2026-01-15");
            detail->GetProcedura()->Add()->SetKod("89.00");
            auto* position = detail->GetPozycjarozl()->Add();
            // Position ids start again at 1 in each set, unlike the service ids.
            position->SetIdpozrozlicz(static_cast<uint32_t>(i + 1));
            position->GetDanepozrozl()->SetProdjedn("5.01.00.0000001");
        }
    }
    return doc.SaveToXML();
}

} // namespace swxbench
