// The readers of outside XML on hostile answers of 1, 5 and 10 MB: the certificate print's reader
// (XmlMeldungAuswerten) on endless nesting, on one endless text, on one element with endless
// attributes, on one endless start tag, on elements each with as many attributes as it takes and
// on start tags each as long as it takes (read to the end), the protocol evaluation
// (ProtokollAuswerten) on opening tags that are never closed and on long unclosed blocks, and the
// Id list of a retrieval answer (AbholIdsErmitteln) on Ids without "</Id>". Each reader must refuse
// or read its input in time proportional to its size; the benchmark shows the time per size.
//
// Counters: bytes per second. Peak memory per case: run one case alone under /usr/bin/time -v, e.g.
// bench_xmlleser --benchmark_filter='Protokoll_Ungeschlossen/10'.
#include "druck/XmlMeldung.h"
#include "elster/Anfragen.h"
#include "elster/LStBProtokoll.h"
#include "plattform/dao/Dao.h"

#include <benchmark/benchmark.h>
#include <functional>

namespace {

using namespace Qt::StringLiterals;

constexpr qsizetype MB = 1024 * 1024;

// `muster` repeated to `groesse` characters between `vorne` and `hinten`.
QString auffuellen(const QString& vorne, const QString& muster, const QString& hinten, qsizetype groesse)
{
    QString s;
    s.reserve(groesse + vorne.size() + hinten.size());
    s += vorne;
    while (s.size() + muster.size() <= groesse)
        s += muster;
    s += hinten;
    return s;
}

void lesen(benchmark::State& state, const QString& eingabe, const std::function<void(const QString&)>& leser)
{
    for (auto _ : state)
        leser(eingabe);
    state.SetBytesProcessed(state.iterations() * eingabe.size());
}

// The certificate print reader over a stored document, into a fresh set of slots.
void meldungLesen(benchmark::State& state, const QString& dok)
{
    std::vector<druck::DruckVariable> v{1};
    const std::size_t basis = druck::XmlMeldungSlotsAnlegen(v);
    lesen(state, dok, [&](const QString& d) { druck::XmlMeldungAuswerten(d, 2023, v, basis); });
}

void XmlMeldung_Verschachtelt(benchmark::State& state)
{
    const QString dok = auffuellen(u"<Lohnsteuerbescheinigung>"_s, u"<a>"_s, QString(), state.range(0) * MB);
    meldungLesen(state, dok);
}

void XmlMeldung_LangerText(benchmark::State& state)
{
    const QString dok = auffuellen(u"<Lohnsteuerbescheinigung><Arbeitgeber><ArbGName>"_s, u"Korn &amp; Söhne "_s,
                                   u"</ArbGName></Arbeitgeber></Lohnsteuerbescheinigung>"_s, state.range(0) * MB);
    meldungLesen(state, dok);
}

// " a0=\"\" a1=\"\" ..." with n attributes.
QString attribute(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += u" a%1=\"\""_s.arg(i);
    return s;
}

void XmlMeldung_VieleAttribute(benchmark::State& state)
{
    const qsizetype groesse = state.range(0) * MB;
    QString dok = u"<Lohnsteuerbescheinigung><Arbeitgeber"_s;
    dok.reserve(groesse + 64);
    for (int i = 0; dok.size() < groesse; ++i)
        dok += u" a%1=\"\""_s.arg(i);
    dok += u"/></Lohnsteuerbescheinigung>"_s;
    meldungLesen(state, dok);
}

void XmlMeldung_LangeMarke(benchmark::State& state)
{
    const QString dok = auffuellen(u"<Lohnsteuerbescheinigung><Arbeitgeber name=\""_s, u"Korn &amp; Söhne "_s,
                                   u"\"/></Lohnsteuerbescheinigung>"_s, state.range(0) * MB);
    meldungLesen(state, dok);
}

void XmlMeldung_AttributeJeElement(benchmark::State& state)
{
    const QString dok = auffuellen(u"<Lohnsteuerbescheinigung>"_s, u"<Arbeitgeber"_s + attribute(64) + u"/>"_s,
                                   u"</Lohnsteuerbescheinigung>"_s, state.range(0) * MB);
    meldungLesen(state, dok);
}

void XmlMeldung_LangeMarken(benchmark::State& state)
{
    const QString dok = auffuellen(u"<Lohnsteuerbescheinigung>"_s, u"<Arbeitgeber name=\""_s + QString(8000, u'x') + u"\"/>"_s,
                                   u"</Lohnsteuerbescheinigung>"_s, state.range(0) * MB);
    meldungLesen(state, dok);
}

// Without a transfer ticket no row is looked for, so the evaluation needs no open client.
void Protokoll_Ungeschlossen(benchmark::State& state)
{
    const QString dok = auffuellen(u"<DatenTeil code=\"1\">"_s, u"<Nutzdatenblock "_s, QString(), state.range(0) * MB);
    dao::Database db;
    lesen(state, dok, [&](const QString& d) { benchmark::DoNotOptimize(elster::ProtokollAuswerten(db, d, QString(), false)); });
}

void Protokoll_LangeBloecke(benchmark::State& state)
{
    const qsizetype groesse = state.range(0) * MB;
    QString dok = u"<DatenTeil code=\"1\">"_s;
    for (int n = 1; n <= 100; ++n)
        dok += auffuellen(u"<Nutzdatenblock nutzdatenTicket=\"%1\" code=\"5\">"_s.arg(n), u"<Text>Fehler</Text>"_s, QString(),
                          groesse / 100);
    dao::Database db;
    lesen(state, dok, [&](const QString& d) { benchmark::DoNotOptimize(elster::ProtokollAuswerten(db, d, QString(), false)); });
}

void AbholIds_OhneSchluss(benchmark::State& state)
{
    const QString dok = auffuellen(u"<Anfrage lieferticket=\"x\">"_s, u"<Id />"_s, u"</Anfrage>"_s, state.range(0) * MB);
    lesen(state, dok, [](const QString& d) { benchmark::DoNotOptimize(elster::AbholIdsErmitteln(d)); });
}

void AbholIds_OhneAnfuehrung(benchmark::State& state)
{
    const QString dok = auffuellen(u"<Anfrage lieferticket=\"x\"><Id id="_s, u"x"_s, u"/></Anfrage>"_s, state.range(0) * MB);
    lesen(state, dok, [](const QString& d) { benchmark::DoNotOptimize(elster::AbholIdsErmitteln(d)); });
}

} // namespace

BENCHMARK(XmlMeldung_Verschachtelt)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlMeldung_LangerText)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlMeldung_VieleAttribute)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlMeldung_LangeMarke)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlMeldung_AttributeJeElement)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlMeldung_LangeMarken)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(Protokoll_Ungeschlossen)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(Protokoll_LangeBloecke)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(AbholIds_OhneSchluss)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(AbholIds_OhneAnfuehrung)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
