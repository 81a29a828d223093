#pragma once
// The link set up against the portal's fake: its client, secret, facility and
// address, the log lines gathered (null: dropped); for the tests of the
// programs that book. The HTTP library is bound to the fake's CA for the life
// of the object.
#include "BibliotekiHttp.h"
#include "ZnanyLekarzZlecen.h"
#include "support/FakeZnanyLekarz.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel::test {

class ZnanyLekarzNaFake {
public:
    ZnanyLekarzNaFake(const TestCa& ca, const FakeZnanyLekarz& fake, std::vector<std::string>* log = nullptr)
        : maker_([&fake, log] {
              booking::UstawieniaZnanegoLekarza u;
              u.ClientId = fake.ClientId;
              u.Secret = fake.Secret;
              u.Facility = fake.Facility;
              u.Url = fake.Base();
              booking::SrodowiskoZnanegoLekarza s;
              s.Log = [log](const std::vector<std::string>& lines) {
                  if (log)
                      log->insert(log->end(), lines.begin(), lines.end());
              };
              return std::make_unique<booking::TdmZnanyLekarz>(u, s);
          }),
          zlecenia_(maker_)
    {
        const std::string caFile = ca.CaFile();
        SetHttpBibliotekaMaker([caFile](const std::string&) -> std::shared_ptr<HttpBiblioteka> {
            HttpOptions options;
            options.CaFile = caFile;
            return NowaBibliotekaHttp(options);
        });
    }
    ~ZnanyLekarzNaFake()
    {
        ZwolnijBibliotekiHttp();
        SetHttpBibliotekaMaker({});
    }
    ZnanyLekarzNaFake(const ZnanyLekarzNaFake&) = delete;
    ZnanyLekarzNaFake& operator=(const ZnanyLekarzNaFake&) = delete;
    // What the orders are given.
    booking::ZnanyLekarzZlecen& Zlecenia() { return zlecenia_; }
    // A module of its own against the fake (for the forms that hold one).
    std::unique_ptr<booking::TdmZnanyLekarz> NowyModul() const { return maker_(); }

private:
    std::function<std::unique_ptr<booking::TdmZnanyLekarz>()> maker_;
    booking::ZnanyLekarzZlecen zlecenia_;
};

} // namespace qel::test
