/*
 * Turns the document operations into calls of the SQL functions that PostgresLayout puts on the
 * server. Each operation goes through Run, which sets the shared deadline, opens the connection
 * with the player's key and the layout in place, and repeats the job once where an old connection
 * turns out dead. Writes are encoded into two JSON texts, the fields and the paths of the server
 * timestamps; reads come back as JSON text and are decoded here. _deadline, _key and _connection
 * are plain members without a lock, so operations must not overlap.
 */
#include "platform/cloud/PostgresDocumentBackend.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/cloud/DocumentJson.h"
#include "platform/cloud/PlayerKey.h"
#include "platform/cloud/PostgresLayout.h"
#include "platform/cloud/UnreadableDocuments.h"

namespace {

// The document with each server-timestamp marker left as null, and the field paths of
// the markers: the server puts its own clock there.
DataMap WithoutMarkers(const DataMap& data, std::vector<std::string>& path, nlohmann::json& stamps)
{
    DataMap out;
    for (const auto& [name, value] : data) {
        // `path` is one shared stack: pushed before a field is handled and popped after it, so it
        // always names the current field from the root. For {"a": {"t": marker}} the stamp
        // recorded is ["a","t"], which the server's stamped() turns into the JSON path a, 1, t.
        path.push_back(name);
        if (value.Type() == DocumentValueType::ServerTimestamp) {
            out.emplace(name, DocumentValue());
            stamps.push_back(path);
        } else if (value.Type() == DocumentValueType::Map) {
            out.emplace(name, DocumentValue(WithoutMarkers(value.AsMap(), path, stamps)));
        } else {
            out.emplace(name, value);
        }
        path.pop_back();
    }
    return out;
}

struct Encoded {
    std::string data;
    std::string stamps;
};

Encoded Encode(const DataMap& data, const std::string& where)
{
    try {
        std::vector<std::string> path;
        nlohmann::json stamps = nlohmann::json::array();
        auto plain = WithoutMarkers(data, path, stamps);
        // Without markers the second text is "[]", so the server's loop over the stamps does
        // nothing.
        return Encoded{DocumentJson::Encode(plain), stamps.dump()};
    } catch (const std::exception& e) {
        throw DocumentDatabaseException(DocumentErrorCode::InvalidArgument, where + ": " + e.what());
    }
}

DataMap Decode(const std::optional<std::string>& text, const std::string& where)
{
    // The server sends NULL in place of a document above its own bound, so a missing text is
    // reported as too large and not as absent.
    if (!text || text->size() > UnreadableDocuments::MAX_BYTES) {
        throw DocumentDatabaseException(DocumentErrorCode::Internal,
            "the stored document " + where + " is larger than " + std::to_string(UnreadableDocuments::MAX_BYTES) +
                " bytes");
    }
    try {
        return DocumentJson::Decode(*text);
    } catch (const std::exception& e) {
        throw DocumentDatabaseException(
            DocumentErrorCode::Internal, "the stored document " + where + " is unreadable: " + e.what());
    }
}

// The statement behind a query by an ordered field.
const char* ORDERED_QUERY = "SELECT o.id::text, CASE WHEN brimvale.bounded(d.data) IS NOT NULL THEN d.data_text END "
                            "FROM brimvale.ordered_values o "
                            "JOIN brimvale.documents d ON d.parent = o.parent AND d.id = o.id "
                            "WHERE o.parent = $1 AND o.field = $2 "
                            "ORDER BY o.rank DESC, o.number DESC, o.text DESC, o.id DESC LIMIT $3";

} // namespace

// _connection is built from _options and not from the parameter, which has been moved from;
// _options must therefore stay declared first.
PostgresDocumentBackend::PostgresDocumentBackend(Options options)
    : _options(std::move(options)), _connection(_options.connection)
{}

void PostgresDocumentBackend::Open(PostgresConnection::Clock::time_point deadline)
{
    if (_connection.IsOpen()) {
        return;
    }
    // Read once and kept for the object's life. It comes before connecting, so a key file that
    // cannot be kept fails without reaching the server.
    if (_key.empty()) {
        _key = PlayerKey::LoadOrCreate(_options.keyFile);
    }
    _connection.Open(deadline);
    try {
        PostgresLayout::Ensure(_connection, _options.orderedFields, deadline);
    } catch (...) {
        // The next operation tries the layout again on a new connection.
        _connection.Close();
        throw;
    }
}

template <class R>
R PostgresDocumentBackend::Run(const std::function<R()>& job)
{
    // One deadline covers connecting, the layout, the job and the second try together. An infinite
    // or NaN limit cannot be converted to the clock's ticks, so it becomes an hour.
    _deadline = PostgresConnection::Clock::now() +
        std::chrono::duration_cast<PostgresConnection::Clock::duration>(
            std::chrono::duration<double>(std::isfinite(_options.timeoutSeconds) ? _options.timeoutSeconds : 3600));
    // Noted before Open() changes it: a failure on a connection made just now is not tried again.
    const bool reused = _connection.IsOpen();
    try {
        Open(_deadline);
        return job();
    } catch (const DocumentDatabaseException& e) {
        // A connection that died while idle (a restarted server) is found only now; every
        // operation may be repeated, so one fresh try is made inside the same limit.
        if (!reused || _connection.IsOpen() || e.Code() != DocumentErrorCode::Unavailable ||
            PostgresConnection::Clock::now() >= _deadline) {
            throw;
        }
    }
    Open(_deadline);
    return job();
}

void PostgresDocumentBackend::Connect()
{
    // An empty job: the work is the opening that Run does first.
    Run<int>([] { return 0; });
}

void PostgresDocumentBackend::Write(
    const char* function, const std::string& parent, const std::string& id, const DataMap& data)
{
    // Encoded outside Run, so a document that cannot be encoded is refused before any connection
    // is made.
    auto encoded = Encode(data, "the document " + parent + "/" + id + " cannot be stored");
    Run<int>([&] {
        // The function's name becomes part of the statement, so it may only be one of the fixed
        // names Set and Update pass; paths, ids and data travel as parameters.
        _connection.Execute(std::string("SELECT brimvale.") + function + "($1, $2, $3::jsonb, $4::jsonb, $5)",
            {parent, id, encoded.data, encoded.stamps, _key}, _deadline);
        return 0;
    });
}

void PostgresDocumentBackend::Set(const std::string& parent, const std::string& id, const DataMap& data)
{
    Write("set_document", parent, id, data);
}

void PostgresDocumentBackend::Update(const std::string& parent, const std::string& id, const DataMap& fields)
{
    // The server merges with jsonb's ||, which works on top-level fields: a map field in `fields`
    // replaces the stored map whole. The size is checked on the merged document too, so 3,000
    // stored bytes and a change of 2,000 can each pass and still be refused together.
    Write("update_document", parent, id, fields);
}

std::optional<DataMap> PostgresDocumentBackend::Get(const std::string& parent, const std::string& id)
{
    auto rows = Run<std::vector<PostgresConnection::Row>>([&] {
        return _connection.Execute("SELECT data FROM brimvale.get_document_text($1, $2)", {parent, id}, _deadline);
    });
    // No row means no such document; a row whose text is NULL goes on to Decode, which throws.
    if (rows.empty()) {
        return std::nullopt;
    }
    return Decode(rows.at(0).at(0), parent + "/" + id);
}

std::vector<StoredDocument> PostgresDocumentBackend::QueryDescending(
    const std::string& parent, const std::string& field, int limit)
{
    std::vector<StoredDocument> out;
    if (limit <= 0) {
        return out;
    }
    auto rows = Run<std::vector<PostgresConnection::Row>>([&] {
        return _connection.Execute("SELECT id, data FROM brimvale.query_document_texts($1, $2, $3)",
            {parent, field, std::to_string(limit)}, _deadline);
    });
    // The server sends a document too large to take in as none.
    for (auto& row : rows) {
        auto id = row.at(0).value_or("");
        const auto& text = row.at(1);
        auto data =
            UnreadableDocuments::ReadRow(parent, id, text ? std::optional<std::string_view>(*text) : std::nullopt);
        // A row that yields no data is left out, so the result can hold fewer than `limit`
        // documents although more are stored.
        if (data) {
            out.push_back(StoredDocument{std::move(id), std::move(*data)});
        }
    }
    return out;
}

std::string PostgresDocumentBackend::QueryPlan(const std::string& parent, const std::string& field, int limit)
{
    // EXPLAIN plans the statement without running it. The statement names the tables directly and
    // PUBLIC has no rights on them, so this needs a role such as the layout's owner.
    return Run<std::string>([&] {
        std::string plan;
        for (const auto& row : _connection.Execute(
                 std::string("EXPLAIN ") + ORDERED_QUERY, {parent, field, std::to_string(limit)}, _deadline)) {
            plan += row.at(0).value_or("") + "\n";
        }
        return plan;
    });
}
