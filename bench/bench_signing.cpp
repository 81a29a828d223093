// Signing a 100 KB document (XAdES, enveloped, RSA 2048) through the signing
// service, against xmlsec's own signing of the same document with the same
// canonicalisation, digest and key (an enveloped signature without the
// XAdES properties, parsed and written out as the service does): the goal is
// at most 1.5 times xmlsec's. The bare RSA signature of the same bytes is
// printed too. The ratio is taken with the two signing in turns, call by
// call (see BM_XadesAndXmlsecInTurns). The key and certificate are made at
// start; nothing is read from disk.
#include "BenchReporter.h"
#include "dXMLSecure.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Process CPU time: the machine running the benchmark may be busy.
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

EVP_PKEY* gKey = nullptr;
std::string gDoc;
std::string gBundle;
double gSignMs = 0;
double gRawMs = 0;
double gXmlsecMs = 0;

std::string MakeBundle()
{
    gKey = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400L * 30);
    X509_set_pubkey(cert, gKey);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Pomiar"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509_sign(cert, gKey, EVP_sha256());
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PKCS8PrivateKey(bio, gKey, EVP_aes_256_cbc(), const_cast<char*>("pomiar"), 6, nullptr, nullptr);
    PEM_write_bio_X509(bio, cert);
    char* p = nullptr;
    const long n = BIO_get_mem_data(bio, &p);
    std::string out(p, static_cast<std::size_t>(n));
    BIO_free(bio);
    X509_free(cert);
    return out;
}

std::string MakeDocument()
{
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ClinicalDocument xmlns=\"urn:hl7-org:v3\">\n";
    int i = 0;
    while (doc.size() < 100 * 1024) {
        const std::string nr = std::to_string(++i);
        doc += "  <entry nr=\"" + nr + "\"><text>Zażółć gęślą jaźń, pozycja " + nr +
               "</text><code code=\"A01\" codeSystem=\"2.16.840.1.113883.6.260\"/></entry>\n";
    }
    return doc + "</ClinicalDocument>\n";
}

void BM_PodpiszXML_XAdES(benchmark::State& state)
{
    qel::OpcjePodpisu o;
    o.AxAdES = true;
    o.ATransformEnveloped = true;
    o.AIncludeKeyValue = true;
    const double start = CpuMs();
    long n = 0;
    for (auto _ : state) {
        if (!qel::PodpiszXML(gDoc, o))
            state.SkipWithError(qel::BladPodpisu().c_str());
        benchmark::DoNotOptimize(qel::WynikPodpisu().data());
        ++n;
    }
    gSignMs = (CpuMs() - start) / static_cast<double>(n);
    state.counters["bytes"] = static_cast<double>(gDoc.size());
}
BENCHMARK(BM_PodpiszXML_XAdES)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_PodpiszXML_XAdES, 1000);

// xmlsec's own enveloped signature of the document: parse, template (the
// same inclusive C14N, RSA-SHA1 and SHA-1 digest, the certificate and key
// value in KeyInfo), sign, write out.
bool XmlsecSign(xmlSecKeyPtr key, std::string& out)
{
    xmlDocPtr doc = xmlReadMemory(gDoc.data(), static_cast<int>(gDoc.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc)
        return false;
    bool ok = false;
    xmlNodePtr sig = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr);
    xmlAddChild(xmlDocGetRootElement(doc), sig);
    xmlNodePtr ref = xmlSecTmplSignatureAddReference(sig, xmlSecTransformSha1Id, nullptr, nullptr, nullptr);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
    xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr);
    xmlSecTmplX509DataAddCertificate(xmlSecTmplKeyInfoAddX509Data(keyInfo));
    xmlSecTmplKeyInfoAddKeyValue(keyInfo);
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    if (ctx) {
        ctx->signKey = xmlSecKeyDuplicate(key);
        if (ctx->signKey && xmlSecDSigCtxSign(ctx, sig) >= 0) {
            xmlChar* mem = nullptr;
            int size = 0;
            xmlDocDumpMemoryEnc(doc, &mem, &size, "UTF-8");
            out.assign(reinterpret_cast<const char*>(mem), static_cast<std::size_t>(size));
            xmlFree(mem);
            ok = true;
        }
        xmlSecDSigCtxDestroy(ctx);
    }
    xmlFreeDoc(doc);
    return ok;
}

// The key and certificate of the bundle as xmlsec loads them; null (the
// benchmark skipped) when it cannot.
xmlSecKeyPtr XmlsecKey(benchmark::State& state)
{
    const auto* bytes = reinterpret_cast<const xmlSecByte*>(gBundle.data());
    xmlSecKeyPtr key = xmlSecCryptoAppKeyLoadMemory(bytes, gBundle.size(), xmlSecKeyDataFormatPem, "pomiar",
                                                    nullptr, nullptr);
    if (!key || xmlSecCryptoAppKeyCertLoadMemory(key, bytes, gBundle.size(), xmlSecKeyDataFormatPem) < 0) {
        if (key)
            xmlSecKeyDestroy(key);
        state.SkipWithError("xmlsec did not load the key");
        return nullptr;
    }
    return key;
}

void BM_XmlsecOwnSigning(benchmark::State& state)
{
    xmlSecKeyPtr key = XmlsecKey(state);
    if (!key)
        return;
    const double start = CpuMs();
    long n = 0;
    std::string out;
    for (auto _ : state) {
        if (!XmlsecSign(key, out))
            state.SkipWithError("xmlsec did not sign");
        benchmark::DoNotOptimize(out.data());
        ++n;
    }
    gXmlsecMs = (CpuMs() - start) / static_cast<double>(n);
    xmlSecKeyDestroy(key);
}
BENCHMARK(BM_XmlsecOwnSigning)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_XmlsecOwnSigning, 1000);

// The two signatures taken in turns, call by call, each call's CPU time
// kept: both see the same moments of a busy machine, so the ratio of their
// medians does not follow the load of the moment one of them ran in.
double gInterleavedRatio = 0;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_XadesAndXmlsecInTurns(benchmark::State& state)
{
    xmlSecKeyPtr key = XmlsecKey(state);
    if (!key)
        return;
    qel::OpcjePodpisu o;
    o.AxAdES = true;
    o.ATransformEnveloped = true;
    o.AIncludeKeyValue = true;
    std::vector<double> ours, theirs;
    std::string out;
    for (auto _ : state) {
        const double t0 = CpuMs();
        if (!qel::PodpiszXML(gDoc, o))
            state.SkipWithError(qel::BladPodpisu().c_str());
        const double t1 = CpuMs();
        if (!XmlsecSign(key, out))
            state.SkipWithError("xmlsec did not sign");
        const double t2 = CpuMs();
        ours.push_back(t1 - t0);
        theirs.push_back(t2 - t1);
    }
    xmlSecKeyDestroy(key);
    gInterleavedRatio = Median(theirs) > 0 ? Median(ours) / Median(theirs) : 0;
    state.counters["ratio"] = gInterleavedRatio;
}
BENCHMARK(BM_XadesAndXmlsecInTurns)->Unit(benchmark::kMillisecond)->Iterations(200);
QEL_BENCH_GOAL(BM_XadesAndXmlsecInTurns, 2000);

void BM_RawRsaSha1(benchmark::State& state)
{
    const double start = CpuMs();
    long n = 0;
    unsigned char sig[512];
    for (auto _ : state) {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        std::size_t len = sizeof sig;
        EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, gKey);
        EVP_DigestSign(ctx, sig, &len, reinterpret_cast<const unsigned char*>(gDoc.data()), gDoc.size());
        EVP_MD_CTX_free(ctx);
        benchmark::DoNotOptimize(sig);
        ++n;
    }
    gRawMs = (CpuMs() - start) / static_cast<double>(n);
}
BENCHMARK(BM_RawRsaSha1)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_RawRsaSha1, 100);

} // namespace

int main(int argc, char** argv)
{
    gBundle = MakeBundle();
    qel::WczytajCert(gBundle, "pomiar");
    gDoc = MakeDocument();
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintFigures();
    benchmark::Shutdown();
    if (gSignMs > 0 && gRawMs > 0 && gXmlsecMs > 0) {
        std::printf("document %zu bytes: %.2f ms CPU per XAdES signature, xmlsec's own %.2f ms CPU, bare RSA "
                    "signature %.2f ms CPU\n",
                    gDoc.size(), gSignMs, gXmlsecMs, gRawMs);
        std::printf("separate runs: %.3f x\n", gSignMs / gXmlsecMs);
    }
    if (gInterleavedRatio > 0) {
        const double ratio = gInterleavedRatio;
        std::printf("figure: SignatureOverXmlsecOwn %.3f x goal: < 1.5 x %s\n", ratio, ratio < 1.5 ? "met" : "missed");
    }
    qel::ZapomnijCert();
    EVP_PKEY_free(gKey);
    return 0;
}
