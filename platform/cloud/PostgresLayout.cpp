/*
 * Builds the database side of the shared documents and brings it up to date in numbered steps,
 * each a script of SQL whose number is recorded in brimvale.layout. Ensure is the way in: the
 * backend calls it on every connection it opens, and it runs the steps that are missing and
 * registers the ordered fields in one transaction. After that the data moves through the SQL
 * functions alone: set_document and update_document check the writer and the content, a trigger on
 * the documents table copies ordered fields into ordered_values, and query_document_texts reads
 * the boards from there.
 */
#include "platform/cloud/PostgresLayout.h"

#include "platform/cloud/DocumentDatabaseException.h"

namespace {

// Every document is one row: its collection path, its id and its fields as typed JSON
// (each value carries its type, as in the embedded store). Only the functions below may
// touch the tables; they run as the layout's owner, and every other role may call the
// four operations and nothing else.
const char* STEP_1 = R"SQL(
CREATE SCHEMA brimvale;
REVOKE ALL ON SCHEMA brimvale FROM PUBLIC;
GRANT USAGE ON SCHEMA brimvale TO PUBLIC;

CREATE TABLE brimvale.layout (
    step integer PRIMARY KEY,
    applied_at timestamptz NOT NULL DEFAULT clock_timestamp());
GRANT SELECT ON brimvale.layout TO PUBLIC;

CREATE TABLE brimvale.documents (
    parent text COLLATE "C" NOT NULL,
    id text COLLATE "C" NOT NULL,
    data jsonb NOT NULL,
    -- The hash of the key of the player who created it; none for a document that holds
    -- nothing but the server's clock, which anyone may renew.
    owner bytea,
    updated_at timestamptz NOT NULL,
    PRIMARY KEY (parent, id));

-- A player's document id is the same in every collection under one top-level collection
-- (every period of the leaderboard) and visible to all who read the boards, so the id
-- itself belongs to the player who first wrote content under it: nobody else can take
-- that id in a period its owner has not reached yet.
CREATE TABLE brimvale.claims (
    root text COLLATE "C" NOT NULL,
    id text COLLATE "C" NOT NULL,
    owner bytea NOT NULL,
    PRIMARY KEY (root, id));

CREATE TABLE brimvale.ordered_fields (name text COLLATE "C" PRIMARY KEY);
GRANT SELECT ON brimvale.ordered_fields TO PUBLIC;

-- The order of a query: null, booleans, NaN, numbers, timestamps, texts, maps; within a
-- kind by value. Integers and doubles compare as numbers, exactly.
CREATE FUNCTION brimvale.order_rank(v jsonb) RETURNS smallint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT (CASE v->>0
        WHEN 'n' THEN 0 WHEN 'b' THEN 1
        WHEN 'i' THEN 3 WHEN 'd' THEN (CASE WHEN v->>1 = 'NaN' THEN 2 ELSE 3 END)
        WHEN 't' THEN 4 WHEN 's' THEN 5 ELSE 9 END)::smallint
$$;
CREATE FUNCTION brimvale.order_number(v jsonb) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE v->>0
        WHEN 'b' THEN (CASE WHEN (v->1)::boolean THEN 1 ELSE 0 END)::numeric
        WHEN 'i' THEN (v->>1)::numeric
        WHEN 'd' THEN (CASE WHEN v->>1 = 'NaN' THEN NULL ELSE (v->>1)::numeric END)
        WHEN 't' THEN (v->>1)::numeric + (v->>2)::numeric / 1000000000 END
$$;
CREATE FUNCTION brimvale.order_text(v jsonb) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v->>0 = 's' THEN v->>1 END
$$;

-- An index for queries ordered by one field, made by the owner.
CREATE FUNCTION brimvale.index_ordered_field(p_field text) RETURNS void
LANGUAGE plpgsql SET search_path = brimvale, pg_temp AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM brimvale.ordered_fields WHERE name = p_field) THEN
        RETURN;
    END IF;
    EXECUTE format('CREATE INDEX %1$I ON brimvale.documents (parent, brimvale.order_rank(data->%2$L), '
        'brimvale.order_number(data->%2$L), brimvale.order_text(data->%2$L) COLLATE "C", id) WHERE data ? %2$L',
        'documents_by_' || md5(p_field), p_field);
    INSERT INTO brimvale.ordered_fields (name) VALUES (p_field);
END
$$;

-- Server timestamps arrive as null placeholders with the field paths that hold them; the
-- database's own clock goes in.
CREATE FUNCTION brimvale.stamped(p_data jsonb, p_stamps jsonb, p_now timestamptz) RETURNS jsonb
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    epoch numeric := extract(epoch FROM p_now);
    stamp jsonb := jsonb_build_array('t', floor(epoch)::bigint, ((epoch - floor(epoch)) * 1000000000)::integer);
    result jsonb := p_data;
    fields jsonb;
    path text[];
    field text;
BEGIN
    FOR fields IN SELECT value FROM jsonb_array_elements(p_stamps) LOOP
        path := ARRAY[]::text[];
        -- A map's fields sit in the second element of its typed value.
        FOR field IN SELECT value FROM jsonb_array_elements_text(fields) WITH ORDINALITY AS e(value, n) ORDER BY n LOOP
            IF cardinality(path) > 0 THEN
                path := path || '1'::text;
            END IF;
            path := path || field;
        END LOOP;
        result := jsonb_set(result, path, stamp);
    END LOOP;
    RETURN result;
END
$$;

-- True when every field of the write is a server timestamp of its own.
CREATE FUNCTION brimvale.stamp_only(p_data jsonb, p_stamps jsonb) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
    SELECT p_data <> '{}'::jsonb AND NOT EXISTS (
        SELECT 1 FROM jsonb_object_keys(p_data) AS k(name)
        WHERE NOT EXISTS (SELECT 1 FROM jsonb_array_elements(p_stamps) AS s(path) WHERE s.path = jsonb_build_array(k.name)))
$$;

CREATE FUNCTION brimvale.writer(p_key text) RETURNS bytea
LANGUAGE plpgsql AS $$
BEGIN
    IF p_key IS NULL OR length(p_key) < 32 THEN
        RAISE EXCEPTION 'a write needs the player''s key' USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN sha256(convert_to(p_key, 'UTF8'));
END
$$;

-- Who holds the id; `p_take` makes the writer its holder when nobody does yet.
CREATE FUNCTION brimvale.claim(p_parent text, p_id text, p_writer bytea, p_take boolean) RETURNS bytea
LANGUAGE plpgsql AS $$
DECLARE
    claimed bytea;
BEGIN
    IF p_take THEN
        INSERT INTO brimvale.claims (root, id, owner) VALUES (split_part(p_parent, '/', 1), p_id, p_writer)
        ON CONFLICT (root, id) DO NOTHING;
    END IF;
    SELECT c.owner INTO claimed FROM brimvale.claims c WHERE c.root = split_part(p_parent, '/', 1) AND c.id = p_id;
    RETURN claimed;
END
$$;

-- A document is changed only by the player who created it; one that holds only the
-- server's clock takes new server timestamps from anyone, and content only from the
-- holder of its id.
CREATE FUNCTION brimvale.check_writer(p_owner bytea, p_claim bytea, p_writer bytea, p_stamp_only boolean,
    p_parent text, p_id text)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF (p_claim IS NULL OR p_claim = p_writer) AND
        (p_owner = p_writer OR (p_owner IS NULL AND (p_stamp_only OR p_claim = p_writer))) THEN
        RETURN;
    END IF;
    RAISE EXCEPTION 'the document %/% belongs to another player', p_parent, p_id USING ERRCODE = 'insufficient_privilege';
END
$$;

CREATE FUNCTION brimvale.set_document(p_parent text, p_id text, p_data jsonb, p_stamps jsonb, p_key text)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = brimvale, pg_temp AS $$
DECLARE
    writer bytea := brimvale.writer(p_key);
    stamp_only boolean := brimvale.stamp_only(p_data, p_stamps);
    resolved jsonb := brimvale.stamped(p_data, p_stamps, clock_timestamp());
    claimed bytea;
    current_owner bytea;
    found_document boolean;
BEGIN
    SELECT d.owner INTO current_owner FROM brimvale.documents d WHERE d.parent = p_parent AND d.id = p_id FOR UPDATE;
    found_document := FOUND;
    -- Only content that makes a new document takes a free id: an existing document
    -- without a holder (the server's clock) stays nobody's.
    claimed := brimvale.claim(p_parent, p_id, writer, NOT stamp_only AND NOT found_document);
    IF NOT found_document THEN
        IF claimed IS NOT NULL AND claimed <> writer THEN
            RAISE EXCEPTION 'the document %/% belongs to another player', p_parent, p_id
                USING ERRCODE = 'insufficient_privilege';
        END IF;
        INSERT INTO brimvale.documents (parent, id, data, owner, updated_at)
        VALUES (p_parent, p_id, resolved, CASE WHEN stamp_only THEN NULL ELSE writer END, clock_timestamp())
        ON CONFLICT (parent, id) DO NOTHING;
        IF FOUND THEN
            RETURN;
        END IF;
        -- Another write made it meanwhile.
        SELECT d.owner INTO current_owner FROM brimvale.documents d WHERE d.parent = p_parent AND d.id = p_id FOR UPDATE;
    END IF;
    PERFORM brimvale.check_writer(current_owner, claimed, writer, stamp_only, p_parent, p_id);
    UPDATE brimvale.documents d SET data = resolved, updated_at = clock_timestamp(),
        owner = CASE WHEN stamp_only THEN d.owner ELSE writer END
    WHERE d.parent = p_parent AND d.id = p_id;
END
$$;

CREATE FUNCTION brimvale.update_document(p_parent text, p_id text, p_data jsonb, p_stamps jsonb, p_key text)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = brimvale, pg_temp AS $$
DECLARE
    writer bytea := brimvale.writer(p_key);
    stamp_only boolean := brimvale.stamp_only(p_data, p_stamps);
    current_owner bytea;
BEGIN
    SELECT d.owner INTO current_owner FROM brimvale.documents d WHERE d.parent = p_parent AND d.id = p_id FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'no document to update at %/%', p_parent, p_id USING ERRCODE = 'no_data_found';
    END IF;
    PERFORM brimvale.check_writer(current_owner, brimvale.claim(p_parent, p_id, writer, false), writer, stamp_only,
        p_parent, p_id);
    UPDATE brimvale.documents d SET data = d.data || brimvale.stamped(p_data, p_stamps, clock_timestamp()),
        updated_at = clock_timestamp(), owner = CASE WHEN stamp_only THEN d.owner ELSE writer END
    WHERE d.parent = p_parent AND d.id = p_id;
END
$$;

CREATE FUNCTION brimvale.get_document(p_parent text, p_id text) RETURNS TABLE (data jsonb)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = brimvale, pg_temp AS $$
    SELECT d.data FROM brimvale.documents d WHERE d.parent = p_parent AND d.id = p_id
$$;

-- The field's name goes into the statement as a quoted literal, so that it matches the
-- expressions of that field's index.
CREATE FUNCTION brimvale.query_documents(p_parent text, p_field text, p_limit integer)
RETURNS TABLE (id text, data jsonb)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = brimvale, pg_temp AS $$
BEGIN
    RETURN QUERY EXECUTE format(
        'SELECT d.id::text, d.data FROM brimvale.documents d WHERE d.parent = $1 AND d.data ? %1$L '
        'ORDER BY brimvale.order_rank(d.data->%1$L) DESC, brimvale.order_number(d.data->%1$L) DESC, '
        'brimvale.order_text(d.data->%1$L) COLLATE "C" DESC, d.id DESC LIMIT $2', p_field)
    USING p_parent, p_limit;
END
$$;

REVOKE ALL ON ALL FUNCTIONS IN SCHEMA brimvale FROM PUBLIC;
GRANT EXECUTE ON FUNCTION brimvale.set_document(text, text, jsonb, jsonb, text),
    brimvale.update_document(text, text, jsonb, jsonb, text),
    brimvale.get_document(text, text),
    brimvale.query_documents(text, text, integer) TO PUBLIC;
)SQL";

// What one player may do to the others. A document has a bounded size; a score document
// holds the score document's fields with their types and ranges; `Settings` belongs to the
// operator; `Server` holds only the server's clock, answered from the clock itself, so
// that no write is shared by every game; one key plays on the boards under one id. No
// refused write takes a lock first, and no write waits long for one.
const char* STEP_2 = R"SQL(
CREATE FUNCTION brimvale.timestamp_value(p_now timestamptz) RETURNS jsonb
LANGUAGE sql IMMUTABLE AS $$
    SELECT jsonb_build_array('t', floor(extract(epoch FROM p_now))::bigint,
        ((extract(epoch FROM p_now) - floor(extract(epoch FROM p_now))) * 1000000000)::integer)
$$;

-- A typed number's value; none for anything else, NaN and the infinities included.
CREATE FUNCTION brimvale.number_of(v jsonb) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN jsonb_typeof(v) = 'array' AND v->>0 IN ('i', 'd') AND jsonb_typeof(v->1) = 'number'
        THEN (v->>1)::numeric END
$$;

-- What a score document's field must be, or null when it is that. A session gives at most
-- 2 x 100 x N / interval points (1,600 at level 8 and one second); older installs may
-- have kept other settings, so ten times that is allowed.
CREATE FUNCTION brimvale.score_field_fault(p_field text, v jsonb) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    n numeric := brimvale.number_of(v);
    percentage boolean := (jsonb_typeof(v) = 'array' AND v->>0 = 'd' AND v->>1 = 'NaN') OR n BETWEEN 0 AND 100;
BEGIN
    CASE p_field
    WHEN 'Nickname' THEN
        IF jsonb_typeof(v) = 'array' AND v->>0 = 's' AND jsonb_typeof(v->1) = 'string' AND char_length(v->>1) <= 64 THEN
            RETURN NULL;
        END IF;
        RETURN 'a text of at most 64 characters';
    WHEN 'NLevel' THEN
        RETURN CASE WHEN n = trunc(n) AND n BETWEEN 0 AND 100 THEN NULL ELSE 'a whole number from 0 to 100' END;
    WHEN 'Duration' THEN
        RETURN CASE WHEN n BETWEEN 0 AND 3600 THEN NULL ELSE 'a number of seconds from 0 to 3600' END;
    WHEN 'Interval' THEN
        RETURN CASE WHEN n BETWEEN 0 AND 60 THEN NULL ELSE 'a number of seconds from 0 to 60' END;
    WHEN 'Points' THEN
        RETURN CASE WHEN n BETWEEN 0 AND 16000 THEN NULL ELSE 'a finite number from 0 to 16000' END;
    WHEN 'Session' THEN
        RETURN CASE WHEN n = trunc(n) AND n BETWEEN 0 AND 10000000 THEN NULL
            ELSE 'a whole number from 0 to 10000000' END;
    WHEN 'SoundPercentage', 'PositionPercentage', 'PointsPercentage' THEN
        RETURN CASE WHEN percentage THEN NULL ELSE 'a percentage from 0 to 100, or NaN' END;
    WHEN 'Metadata' THEN
        IF jsonb_typeof(v) = 'array' AND v->>0 = 'm' AND jsonb_typeof(v->1) = 'object' THEN
            IF (SELECT count(*) FROM jsonb_each(v->1)) <= 16 AND NOT EXISTS (
                SELECT 1 FROM jsonb_each(v->1) AS e(name, value)
                WHERE char_length(e.name) > 64 OR jsonb_typeof(e.value) <> 'array' OR e.value->>0 IS DISTINCT FROM 's'
                    OR jsonb_typeof(e.value->1) IS DISTINCT FROM 'string' OR char_length(e.value->>1) > 128) THEN
                RETURN NULL;
            END IF;
        END IF;
        RETURN 'a map of at most 16 texts of at most 128 characters';
    ELSE
        RETURN 'absent: a score document has no such field';
    END CASE;
END
$$;

CREATE FUNCTION brimvale.is_operator() RETURNS boolean
LANGUAGE sql STABLE AS $$
    SELECT pg_has_role(session_user, (SELECT n.nspowner FROM pg_namespace n WHERE n.nspname = 'brimvale'), 'MEMBER')
$$;

-- Refuses what no player may store, naming the field; `p_data` is the whole document as
-- it would be stored.
CREATE FUNCTION brimvale.check_write(p_parent text, p_id text, p_data jsonb, p_stamp_only boolean)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    root text := split_part(p_parent, '/', 1);
    field text;
    value jsonb;
    fault text;
BEGIN
    IF char_length(p_parent) > 200 OR char_length(p_id) > 100 THEN
        RAISE EXCEPTION 'a collection path has at most 200 characters and a document id at most 100'
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF jsonb_typeof(p_data) IS DISTINCT FROM 'object' THEN
        RAISE EXCEPTION 'the document %/% is not a map of fields', p_parent, p_id USING ERRCODE = 'invalid_parameter_value';
    END IF;
    -- Measured as stored: a number's text can be far longer than the number.
    IF pg_column_size(p_data) > 4096 THEN
        RAISE EXCEPTION 'the document %/% is larger than 4096 bytes', p_parent, p_id
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF root = 'Settings' AND NOT brimvale.is_operator() THEN
        RAISE EXCEPTION 'only the operator writes %/%', p_parent, p_id USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF root = 'Server' AND NOT p_stamp_only THEN
        RAISE EXCEPTION 'the document %/% holds only server timestamps', p_parent, p_id
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF root = 'Leaderboard' THEN
        FOR field, value IN SELECT e.key, e.value FROM jsonb_each(p_data) AS e LOOP
            fault := brimvale.score_field_fault(field, value);
            IF fault IS NOT NULL THEN
                RAISE EXCEPTION 'the score document %/% is refused: its field % must be %', p_parent, p_id, field, fault
                    USING ERRCODE = 'invalid_parameter_value';
            END IF;
        END LOOP;
    END IF;
END
$$;

-- One key plays on the boards under one id: the first it takes is its own, and a second
-- is refused. Ids held before this rule stay with their holders.
CREATE TABLE brimvale.player_ids (
    root text COLLATE "C" NOT NULL,
    owner bytea NOT NULL,
    id text COLLATE "C" NOT NULL,
    PRIMARY KEY (root, owner));
INSERT INTO brimvale.player_ids (root, owner, id)
SELECT DISTINCT ON (c.owner) c.root, c.owner, c.id
FROM brimvale.claims c
LEFT JOIN (SELECT d.owner, d.id, max(d.updated_at) AS last FROM brimvale.documents d
    WHERE split_part(d.parent, '/', 1) = 'Leaderboard' GROUP BY d.owner, d.id) w ON w.owner = c.owner AND w.id = c.id
WHERE c.root = 'Leaderboard'
ORDER BY c.owner, w.last DESC NULLS LAST, c.id;

CREATE OR REPLACE FUNCTION brimvale.claim(p_parent text, p_id text, p_writer bytea, p_take boolean) RETURNS bytea
LANGUAGE plpgsql AS $$
DECLARE
    v_root text := split_part(p_parent, '/', 1);
    claimed bytea;
    held text;
BEGIN
    SELECT c.owner INTO claimed FROM brimvale.claims c WHERE c.root = v_root AND c.id = p_id;
    IF claimed IS NOT NULL OR NOT p_take THEN
        RETURN claimed;
    END IF;
    IF v_root = 'Leaderboard' THEN
        INSERT INTO brimvale.player_ids (root, owner, id) VALUES (v_root, p_writer, p_id) ON CONFLICT (root, owner) DO NOTHING;
        SELECT p.id INTO held FROM brimvale.player_ids p WHERE p.root = v_root AND p.owner = p_writer;
        IF held <> p_id THEN
            RAISE EXCEPTION 'this game already plays on the boards under another id, so %/% is refused', p_parent, p_id
                USING ERRCODE = 'insufficient_privilege';
        END IF;
    END IF;
    INSERT INTO brimvale.claims (root, id, owner) VALUES (v_root, p_id, p_writer) ON CONFLICT (root, id) DO NOTHING;
    SELECT c.owner INTO claimed FROM brimvale.claims c WHERE c.root = v_root AND c.id = p_id;
    RETURN claimed;
END
$$;

-- Refuses another player's document before its row is locked, so that a refused write
-- left in an open transaction holds up nobody.
CREATE FUNCTION brimvale.check_unlocked(p_parent text, p_id text, p_writer bytea, p_stamp_only boolean)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    current_owner bytea;
    claimed bytea := brimvale.claim(p_parent, p_id, p_writer, false);
BEGIN
    SELECT d.owner INTO current_owner FROM brimvale.documents d WHERE d.parent = p_parent AND d.id = p_id;
    IF FOUND THEN
        PERFORM brimvale.check_writer(current_owner, claimed, p_writer, p_stamp_only, p_parent, p_id);
    ELSIF claimed IS NOT NULL AND claimed <> p_writer THEN
        RAISE EXCEPTION 'the document %/% belongs to another player', p_parent, p_id
            USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$$;

-- The operator's settings and the server's clock: nobody's, and written whole.
CREATE FUNCTION brimvale.put_unowned(p_parent text, p_id text, p_data jsonb) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    -- The clock is answered at each read, so a stamp on fields that are there already
    -- changes nothing and writes nothing.
    IF split_part(p_parent, '/', 1) = 'Server' AND EXISTS (SELECT 1 FROM brimvale.documents d
            WHERE d.parent = p_parent AND d.id = p_id AND d.data ?& ARRAY(SELECT jsonb_object_keys(p_data))
                AND p_data ?& ARRAY(SELECT jsonb_object_keys(d.data))) THEN
        RETURN;
    END IF;
    INSERT INTO brimvale.documents (parent, id, data, owner, updated_at)
    VALUES (p_parent, p_id, p_data, NULL, clock_timestamp())
    ON CONFLICT (parent, id) DO UPDATE SET data = excluded.data, owner = NULL, updated_at = excluded.updated_at;
END
$$;

CREATE OR REPLACE FUNCTION brimvale.set_document(p_parent text, p_id text, p_data jsonb, p_stamps jsonb, p_key text)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = brimvale, pg_temp SET lock_timeout = '1s' AS $$
DECLARE
    writer bytea := brimvale.writer(p_key);
    stamp_only boolean := brimvale.stamp_only(p_data, p_stamps);
    resolved jsonb := brimvale.stamped(p_data, p_stamps, clock_timestamp());
    claimed bytea;
    current_owner bytea;
    found_document boolean;
BEGIN
    IF split_part(p_parent, '/', 1) IN ('Settings', 'Server') THEN
        PERFORM brimvale.check_write(p_parent, p_id, resolved, stamp_only);
        PERFORM brimvale.put_unowned(p_parent, p_id, resolved);
        RETURN;
    END IF;
    PERFORM brimvale.check_unlocked(p_parent, p_id, writer, stamp_only);
    PERFORM brimvale.check_write(p_parent, p_id, resolved, stamp_only);
    SELECT d.owner INTO current_owner FROM brimvale.documents d WHERE d.parent = p_parent AND d.id = p_id FOR UPDATE;
    found_document := FOUND;
    -- Only content that makes a new document takes a free id: an existing document
    -- without a holder (the server's clock) stays nobody's.
    claimed := brimvale.claim(p_parent, p_id, writer, NOT stamp_only AND NOT found_document);
    IF NOT found_document THEN
        IF claimed IS NOT NULL AND claimed <> writer THEN
            RAISE EXCEPTION 'the document %/% belongs to another player', p_parent, p_id
                USING ERRCODE = 'insufficient_privilege';
        END IF;
        INSERT INTO brimvale.documents (parent, id, data, owner, updated_at)
        VALUES (p_parent, p_id, resolved, CASE WHEN stamp_only THEN NULL ELSE writer END, clock_timestamp())
        ON CONFLICT (parent, id) DO NOTHING;
        IF FOUND THEN
            RETURN;
        END IF;
        -- Another write made it meanwhile.
        SELECT d.owner INTO current_owner FROM brimvale.documents d WHERE d.parent = p_parent AND d.id = p_id FOR UPDATE;
    END IF;
    PERFORM brimvale.check_writer(current_owner, claimed, writer, stamp_only, p_parent, p_id);
    UPDATE brimvale.documents d SET data = resolved, updated_at = clock_timestamp(),
        owner = CASE WHEN stamp_only THEN d.owner ELSE writer END
    WHERE d.parent = p_parent AND d.id = p_id;
END
$$;

CREATE OR REPLACE FUNCTION brimvale.update_document(p_parent text, p_id text, p_data jsonb, p_stamps jsonb, p_key text)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = brimvale, pg_temp SET lock_timeout = '1s' AS $$
DECLARE
    writer bytea := brimvale.writer(p_key);
    stamp_only boolean := brimvale.stamp_only(p_data, p_stamps);
    resolved jsonb := brimvale.stamped(p_data, p_stamps, clock_timestamp());
    current_owner bytea;
    current_data jsonb;
BEGIN
    IF split_part(p_parent, '/', 1) IN ('Settings', 'Server') THEN
        PERFORM brimvale.check_write(p_parent, p_id, resolved, stamp_only);
        SELECT d.data INTO current_data FROM brimvale.documents d WHERE d.parent = p_parent AND d.id = p_id;
    ELSE
        PERFORM brimvale.check_unlocked(p_parent, p_id, writer, stamp_only);
        PERFORM brimvale.check_write(p_parent, p_id, resolved, stamp_only);
        SELECT d.owner, d.data INTO current_owner, current_data FROM brimvale.documents d
        WHERE d.parent = p_parent AND d.id = p_id FOR UPDATE;
    END IF;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'no document to update at %/%', p_parent, p_id USING ERRCODE = 'no_data_found';
    END IF;
    PERFORM brimvale.check_write(p_parent, p_id, current_data || resolved, stamp_only);
    IF split_part(p_parent, '/', 1) IN ('Settings', 'Server') THEN
        PERFORM brimvale.put_unowned(p_parent, p_id, current_data || resolved);
        RETURN;
    END IF;
    PERFORM brimvale.check_writer(current_owner, brimvale.claim(p_parent, p_id, writer, false), writer, stamp_only,
        p_parent, p_id);
    UPDATE brimvale.documents d SET data = current_data || resolved,
        updated_at = clock_timestamp(), owner = CASE WHEN stamp_only THEN d.owner ELSE writer END
    WHERE d.parent = p_parent AND d.id = p_id;
END
$$;

-- A document larger than any write may now make (one stored before the bound) comes back
-- without its fields, so that no reader is made to take it in.
CREATE FUNCTION brimvale.bounded(p_data jsonb) RETURNS jsonb
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN pg_column_size(p_data) <= 65536 THEN p_data END
$$;

CREATE OR REPLACE FUNCTION brimvale.get_document(p_parent text, p_id text) RETURNS TABLE (data jsonb)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = brimvale, pg_temp AS $$
    SELECT CASE WHEN split_part(p_parent, '/', 1) = 'Server' AND brimvale.bounded(d.data) IS NOT NULL THEN (
            SELECT coalesce(jsonb_object_agg(e.key,
                CASE WHEN e.value->>0 = 't' THEN brimvale.timestamp_value(statement_timestamp()) ELSE e.value END),
                '{}'::jsonb)
            FROM jsonb_each(d.data) AS e)
        ELSE brimvale.bounded(d.data) END
    FROM brimvale.documents d WHERE d.parent = p_parent AND d.id = p_id
$$;

CREATE OR REPLACE FUNCTION brimvale.query_documents(p_parent text, p_field text, p_limit integer)
RETURNS TABLE (id text, data jsonb)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = brimvale, pg_temp AS $$
BEGIN
    RETURN QUERY EXECUTE format(
        'SELECT d.id::text, brimvale.bounded(d.data) FROM brimvale.documents d WHERE d.parent = $1 AND d.data ? %1$L '
        'ORDER BY brimvale.order_rank(d.data->%1$L) DESC, brimvale.order_number(d.data->%1$L) DESC, '
        'brimvale.order_text(d.data->%1$L) COLLATE "C" DESC, d.id DESC LIMIT $2', p_field)
    USING p_parent, p_limit;
END
$$;

-- What was written before these rules: the clock and the settings become nobody's.
UPDATE brimvale.documents SET owner = NULL WHERE split_part(parent, '/', 1) IN ('Settings', 'Server');
DELETE FROM brimvale.claims WHERE root IN ('Settings', 'Server');

-- What the layout's owner may take from every role; the rest is the operator's (README).
DO $$
BEGIN
    EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());
    IF EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = 'public' AND pg_has_role(nspowner, 'USAGE')) THEN
        REVOKE ALL ON SCHEMA public FROM PUBLIC;
    END IF;
END
$$;

REVOKE ALL ON ALL FUNCTIONS IN SCHEMA brimvale FROM PUBLIC;
GRANT EXECUTE ON FUNCTION brimvale.set_document(text, text, jsonb, jsonb, text),
    brimvale.update_document(text, text, jsonb, jsonb, text),
    brimvale.get_document(text, text),
    brimvale.query_documents(text, text, integer) TO PUBLIC;
)SQL";

// The ordered fields' values move to a table of their own, kept by a trigger, so that a
// document's row has no index but its key: an update then stays on its page (a HOT
// update, no new index entries, no dead index rows), and the ordered values are written
// only when they change. Queries by an unordered field still scan the collection.
const char* STEP_3 = R"SQL(
CREATE TABLE brimvale.ordered_values (
    parent text COLLATE "C" NOT NULL,
    field text COLLATE "C" NOT NULL,
    id text COLLATE "C" NOT NULL,
    rank smallint NOT NULL,
    number numeric,
    text text COLLATE "C",
    PRIMARY KEY (parent, field, id));
INSERT INTO brimvale.ordered_values (parent, field, id, rank, number, text)
SELECT d.parent, f.name, d.id, brimvale.order_rank(d.data->f.name), brimvale.order_number(d.data->f.name),
    brimvale.order_text(d.data->f.name)
FROM brimvale.documents d JOIN brimvale.ordered_fields f ON d.data ? f.name;
CREATE INDEX ordered_values_by_value ON brimvale.ordered_values (parent, field, rank, number, text, id);

CREATE FUNCTION brimvale.keep_ordered_values() RETURNS trigger
LANGUAGE plpgsql SET search_path = brimvale, pg_temp AS $$
DECLARE
    v_field text;
    old_value jsonb;
    new_value jsonb;
BEGIN
    FOR v_field IN SELECT f.name FROM brimvale.ordered_fields f LOOP
        old_value := CASE WHEN TG_OP <> 'INSERT' THEN OLD.data->v_field END;
        new_value := CASE WHEN TG_OP <> 'DELETE' THEN NEW.data->v_field END;
        CONTINUE WHEN old_value IS NOT DISTINCT FROM new_value;
        IF new_value IS NULL THEN
            DELETE FROM brimvale.ordered_values o WHERE o.parent = OLD.parent AND o.field = v_field AND o.id = OLD.id;
        ELSE
            INSERT INTO brimvale.ordered_values (parent, field, id, rank, number, text)
            VALUES (NEW.parent, v_field, NEW.id, brimvale.order_rank(new_value), brimvale.order_number(new_value),
                brimvale.order_text(new_value))
            ON CONFLICT (parent, field, id) DO UPDATE
                SET rank = excluded.rank, number = excluded.number, text = excluded.text;
        END IF;
    END LOOP;
    RETURN NULL;
END
$$;
CREATE TRIGGER keep_ordered_values AFTER INSERT OR UPDATE OF data OR DELETE ON brimvale.documents
FOR EACH ROW EXECUTE FUNCTION brimvale.keep_ordered_values();

DO $$
DECLARE
    v_field text;
BEGIN
    FOR v_field IN SELECT f.name FROM brimvale.ordered_fields f LOOP
        EXECUTE format('DROP INDEX IF EXISTS brimvale.%I', 'documents_by_' || md5(v_field));
    END LOOP;
END
$$;
-- Room on each page for the next version of its rows.
ALTER TABLE brimvale.documents SET (fillfactor = 70);

CREATE OR REPLACE FUNCTION brimvale.index_ordered_field(p_field text) RETURNS void
LANGUAGE plpgsql SET search_path = brimvale, pg_temp AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM brimvale.ordered_fields WHERE name = p_field) THEN
        RETURN;
    END IF;
    -- No write may slip between the copy and the trigger's first sight of the field.
    LOCK TABLE brimvale.documents IN SHARE MODE;
    INSERT INTO brimvale.ordered_fields (name) VALUES (p_field);
    INSERT INTO brimvale.ordered_values (parent, field, id, rank, number, text)
    SELECT d.parent, p_field, d.id, brimvale.order_rank(d.data->p_field), brimvale.order_number(d.data->p_field),
        brimvale.order_text(d.data->p_field)
    FROM brimvale.documents d WHERE d.data ? p_field;
END
$$;

CREATE OR REPLACE FUNCTION brimvale.query_documents(p_parent text, p_field text, p_limit integer)
RETURNS TABLE (id text, data jsonb)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = brimvale, pg_temp AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM brimvale.ordered_fields f WHERE f.name = p_field) THEN
        RETURN QUERY SELECT o.id::text, brimvale.bounded(d.data)
            FROM brimvale.ordered_values o JOIN brimvale.documents d ON d.parent = o.parent AND d.id = o.id
            WHERE o.parent = p_parent AND o.field = p_field
            ORDER BY o.rank DESC, o.number DESC, o.text DESC, o.id DESC LIMIT p_limit;
        RETURN;
    END IF;
    RETURN QUERY EXECUTE format(
        'SELECT d.id::text, brimvale.bounded(d.data) FROM brimvale.documents d WHERE d.parent = $1 AND d.data ? %1$L '
        'ORDER BY brimvale.order_rank(d.data->%1$L) DESC, brimvale.order_number(d.data->%1$L) DESC, '
        'brimvale.order_text(d.data->%1$L) COLLATE "C" DESC, d.id DESC LIMIT $2', p_field)
    USING p_parent, p_limit;
END
$$;

REVOKE ALL ON ALL FUNCTIONS IN SCHEMA brimvale FROM PUBLIC;
GRANT EXECUTE ON FUNCTION brimvale.set_document(text, text, jsonb, jsonb, text),
    brimvale.update_document(text, text, jsonb, jsonb, text),
    brimvale.get_document(text, text),
    brimvale.query_documents(text, text, integer) TO PUBLIC;
)SQL";

// What every read and write calls costs little: a function the planner may write into
// the statement (a stable one, as what it calls is) is no call at all, and one it cannot
// (a statement of its own inside, or the owner's rights) is PL/pgSQL, whose plans are kept
// for the connection's life, where an SQL function is planned again at every statement.
// What each one answers stays as it was, and so do the rights to call them.
const char* STEP_4 = R"SQL(
CREATE OR REPLACE FUNCTION brimvale.bounded(p_data jsonb) RETURNS jsonb
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN pg_column_size(p_data) <= 65536 THEN p_data END
$$;

CREATE OR REPLACE FUNCTION brimvale.timestamp_value(p_now timestamptz) RETURNS jsonb
LANGUAGE sql STABLE AS $$
    SELECT jsonb_build_array('t', floor(extract(epoch FROM p_now))::bigint,
        ((extract(epoch FROM p_now) - floor(extract(epoch FROM p_now))) * 1000000000)::integer)
$$;

CREATE OR REPLACE FUNCTION brimvale.stamp_only(p_data jsonb, p_stamps jsonb) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    RETURN p_data <> '{}'::jsonb AND NOT EXISTS (
        SELECT 1 FROM jsonb_object_keys(p_data) AS k(name)
        WHERE NOT EXISTS (SELECT 1 FROM jsonb_array_elements(p_stamps) AS s(path) WHERE s.path = jsonb_build_array(k.name)));
END
$$;

CREATE OR REPLACE FUNCTION brimvale.get_document(p_parent text, p_id text) RETURNS TABLE (data jsonb)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = brimvale, pg_temp AS $$
BEGIN
    RETURN QUERY SELECT CASE WHEN split_part(p_parent, '/', 1) = 'Server' AND brimvale.bounded(d.data) IS NOT NULL THEN (
            SELECT coalesce(jsonb_object_agg(e.key,
                CASE WHEN e.value->>0 = 't' THEN brimvale.timestamp_value(statement_timestamp()) ELSE e.value END),
                '{}'::jsonb)
            FROM jsonb_each(d.data) AS e)
        ELSE brimvale.bounded(d.data) END
    FROM brimvale.documents d WHERE d.parent = p_parent AND d.id = p_id;
END
$$;
)SQL";

// A board's read sends a hundred documents as text, and making that text from the stored
// JSON cost the server more than finding them: each row keeps its text, made once at each
// write. The reads that send it are new, so that a game of an earlier step reads as before.
const char* STEP_5 = R"SQL(
ALTER TABLE brimvale.documents ADD COLUMN data_text text GENERATED ALWAYS AS (data::text) STORED;

CREATE FUNCTION brimvale.get_document_text(p_parent text, p_id text) RETURNS TABLE (data text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = brimvale, pg_temp AS $$
BEGIN
    -- The clock's document is answered from the clock.
    IF split_part(p_parent, '/', 1) = 'Server' THEN
        RETURN QUERY SELECT g.data::text FROM brimvale.get_document(p_parent, p_id) AS g;
        RETURN;
    END IF;
    RETURN QUERY SELECT CASE WHEN brimvale.bounded(d.data) IS NOT NULL THEN d.data_text END
    FROM brimvale.documents d WHERE d.parent = p_parent AND d.id = p_id;
END
$$;

CREATE FUNCTION brimvale.query_document_texts(p_parent text, p_field text, p_limit integer)
RETURNS TABLE (id text, data text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = brimvale, pg_temp AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM brimvale.ordered_fields f WHERE f.name = p_field) THEN
        RETURN QUERY SELECT o.id::text, CASE WHEN brimvale.bounded(d.data) IS NOT NULL THEN d.data_text END
            FROM brimvale.ordered_values o JOIN brimvale.documents d ON d.parent = o.parent AND d.id = o.id
            WHERE o.parent = p_parent AND o.field = p_field
            ORDER BY o.rank DESC, o.number DESC, o.text DESC, o.id DESC LIMIT p_limit;
        RETURN;
    END IF;
    -- A field without its order scans the collection anyway.
    RETURN QUERY SELECT q.id, q.data::text FROM brimvale.query_documents(p_parent, p_field, p_limit) AS q;
END
$$;

GRANT EXECUTE ON FUNCTION brimvale.get_document_text(text, text), brimvale.query_document_texts(text, text, integer)
    TO PUBLIC;
)SQL";

// Any number, so two games upgrading at once take turns.
const char* LAYOUT_LOCK = "SELECT pg_advisory_xact_lock(7340115)";

// Asks the server about one field at a time and stops at the first without a row in
// ordered_fields. An empty list gives true without a statement. The table comes with step 1 and
// PUBLIC may read it, so a player's role can make this check as well, but it must not run before
// CurrentStep has shown that the layout is there: on an empty database the statement itself would
// fail.
bool AllIndexed(
    PostgresConnection& c, const std::vector<std::string>& fields, PostgresConnection::Clock::time_point deadline)
{
    for (const auto& f : fields) {
        // The row stands for the work done: index_ordered_field adds it in the same transaction as
        // the field's index or copied values, so a name found here has its order in place. Names
        // compare exactly; "Points" and "points" would be two fields.
        if (c.Execute("SELECT 1 FROM brimvale.ordered_fields WHERE name = $1", {f}, deadline).empty()) {
            // One missing name is enough to send Ensure into its transaction, where the whole list
            // is gone through again, so there is no need to tell which one it was.
            return false;
        }
    }
    return true;
}

} // namespace

// The scripts in the order they are run; the element at index 0 is step 1. A database remembers
// only the numbers it has been through, never the text, so a script that is edited reaches just
// those databases that are still below its step. A change for all of them has to be a new script
// at the end of the list. Putting one in the middle or changing the order would shift the numbers,
// and a database at step 3 would then run a script other than the one it lacks.
const std::vector<std::string>& PostgresLayout::Steps()
{
    // Each step builds on what the earlier ones left. Step 2 replaces functions of step 1 and
    // fills player_ids from its claims; step 3 moves the ordered values out of the indexes step 1
    // made, drops those, and copies what is stored before the trigger takes over; step 4 gives
    // four existing functions a cheaper form; step 5 adds data_text and the two functions that
    // send it. The backend's Get and QueryDescending call those two, so they need all five steps.
    static const std::vector<std::string> steps = {STEP_1, STEP_2, STEP_3, STEP_4, STEP_5};
    // Several functions are defined in more than one step, and the last definition is the one in
    // force. After step 5, set_document, update_document and claim are those of step 2,
    // query_documents and index_ordered_field those of step 3, and get_document, stamp_only,
    // bounded and timestamp_value those of step 4, while stamped, writer and check_writer are
    // still those of step 1. A further step that replaces one should start from that last text, or
    // it would undo what came between, such as the one-second lock_timeout on the two writes.
    return steps;
}

// Gives the highest step recorded in the database, or 0 where the layout has not been made. It
// only reads, and only what PUBLIC may read, so it works for a player's role as well as for the
// owner. Ensure calls it twice: first without a lock for the usual case that nothing is to do,
// then under the lock, where the answer can no longer change before the steps run.
int PostgresLayout::CurrentStep(PostgresConnection& c, PostgresConnection::Clock::time_point deadline)
{
    // to_regclass gives NULL for a table that does not exist, where naming the table in a query
    // would raise an error. That matters on the second call, which runs inside Ensure's
    // transaction: an error there would abort the transaction, and the server would refuse every
    // statement up to the rollback.
    auto exists = c.Execute("SELECT to_regclass('brimvale.layout') IS NOT NULL", {}, deadline);
    // All values come back as text, and PostgreSQL writes a true boolean as "t". An aggregate-free
    // SELECT without a FROM gives exactly one row, so both at() calls find something.
    if (exists.at(0).at(0) != "t") {
        // Step numbers start at 1, so 0 makes Ensure's loop begin with the first script.
        return 0;
    }
    // max() over an empty table is NULL, which coalesce turns into 0, so there is always one row
    // with a number in it. The highest number can stand for all of them because Ensure adds them
    // one by one without gaps: rows 1, 2 and 3 give 3.
    auto step = c.Execute("SELECT coalesce(max(step), 0) FROM brimvale.layout", {}, deadline);
    // The first star takes the text out of the optional; it cannot be empty here thanks to the
    // coalesce above.
    return std::stoi(*step.at(0).at(0));
}

// Brings the layout up to `targetStep` and registers the ordered fields, all or nothing. The usual
// call ends after a few reads. Otherwise everything happens in one transaction: take the lock,
// read the step again, run the missing scripts, record each, register the fields, commit. A
// failure rolls all of it back. A role without the owner's rights can still use a layout that has
// its steps, even where a field is unregistered; with steps missing it gets an error that says
// what to do. The same deadline bounds every statement, so a long upgrade has to fit the
// operation's limit.
void PostgresLayout::Ensure(PostgresConnection& c, const std::vector<std::string>& orderedFields,
    PostgresConnection::Clock::time_point deadline, int targetStep)
{
    // Read without the lock, so the answer may already be out of date when the transaction starts;
    // it decides only whether there is anything to do. It also gives the catch below a step to
    // report if the failure comes before the second reading.
    int step = CurrentStep(c, deadline);
    // The order of the two tests matters: ordered_fields exists only from step 1 on, and && keeps
    // AllIndexed from asking for it on an empty database. A layout ahead of the target is accepted
    // as it is. With two fields in place the whole check is four statements: two for the step and
    // one for each field.
    if (step >= targetStep && AllIndexed(c, orderedFields, deadline)) {
        // The way out for nearly every connection: no transaction, no lock and no write, so games
        // that start together do not wait for each other here.
        return;
    }
    try {
        // From here to COMMIT all statements on this connection belong to one transaction.
        // PostgreSQL takes back CREATE, ALTER and DROP in a rollback like any other change, so if
        // step 4 fails on a database at step 2, step 3 goes as well and the database is at step 2
        // again. Without BEGIN each script would commit by itself, and a lost connection could
        // leave a step done but not recorded.
        c.ExecuteScript("BEGIN", deadline);
        // Comes before the second reading of the step, so a game that waited here finds the steps
        // the other one has just committed. The lock belongs to the transaction: commit, rollback
        // or a lost connection releases it, and no unlock is needed. It holds back only those who
        // ask for the same number, so players' reads and writes do not wait for it. A wait that
        // outlasts the deadline ends in WaitFor, which closes the connection.
        c.Execute(LAYOUT_LOCK, {}, deadline);
        // Takes the place of the first answer. If both games read 2 and the other one has since
        // gone to 5, this reads 5 and the loop below does nothing; with the old answer it would
        // run step 3 again and fail on a table that exists. This relies on each statement seeing
        // what was committed before it, as in read committed, PostgreSQL's default isolation
        // level.
        step = CurrentStep(c, deadline);
        // At step 2 with a target of 5 this runs steps 3, 4 and 5, which are the elements 2, 3 and
        // 4 of the list. `next` is a variable of its own so that `step` keeps the number that is
        // committed: after a rollback that is still where the database stands, and the error
        // message below reports it. The target may not exceed the number of scripts, or at()
        // throws.
        for (int next = step + 1; next <= targetStep; ++next) {
            // The connected role becomes the owner of what a script creates, and the SECURITY
            // DEFINER functions act with that owner's rights, which is how players write to tables
            // they cannot touch. CREATE OR REPLACE keeps a function's owner and its grants, so
            // step 4 grants nothing. A new function, though, may be called by PUBLIC unless that
            // is revoked; steps 1 to 3 therefore end with a REVOKE on all functions and a GRANT
            // for the public ones, and a later step that adds a helper needs a REVOKE of its own.
            c.ExecuteScript(Steps().at(static_cast<std::size_t>(next - 1)), deadline);
            // Must follow the script, because the table it writes to is itself made by step 1.
            // `step` is the table's primary key, so a number cannot be recorded twice; the time
            // comes from the column's default.
            c.Execute("INSERT INTO brimvale.layout (step) VALUES ($1)", {std::to_string(next)}, deadline);
        }
        // Comes after the steps, so that the function called is the one the target step defines:
        // from step 3 on it copies values into ordered_values, before that it creates an index on
        // the documents table. Fields are only ever added; one that is gone from the list keeps
        // its row and goes on being maintained by the trigger.
        for (const auto& f : orderedFields) {
            // Does nothing for a name already registered, so the whole list can be passed each
            // time. For a new one it locks the documents table against writes until the commit,
            // while reads go on; a write that meanwhile waits longer than its one second fails
            // with 55P03, which reaches its game as unavailable. PUBLIC may not call this
            // function, so for a player's role the statement fails with 42501 and the catch below
            // decides.
            c.Execute("SELECT brimvale.index_ordered_field($1)", {f}, deadline);
        }
        // Shows the steps, their numbers and the fields to the other connections all at once, and
        // releases the advisory lock.
        c.ExecuteScript("COMMIT", deadline);
    } catch (const DocumentDatabaseException& e) {
        // A lost connection, a passed deadline or an error that counts as unavailable has closed
        // the connection already. ExecuteScript would then open a new one just to roll back
        // nothing.
        if (c.IsOpen()) {
            try {
                // After an error the server refuses everything on this connection until the
                // transaction ends, and in the case below where Ensure returns, the backend goes
                // on using it. The rollback has the same deadline; if that has passed, the wait
                // closes the connection and throws, which the inner catch takes so that the first
                // error is the one reported.
                c.ExecuteScript("ROLLBACK", deadline);
            } catch (const DocumentDatabaseException&) {
                // The connection closed itself; the server drops the transaction.
            }
        }
        // For example, a player's role connects to a layout at step 5 and asks for a field nobody
        // has registered: index_ordered_field is refused, but everything the game calls is there.
        // Queries by that field still give the right order, since query_document_texts falls back
        // to scanning and sorting the collection.
        if (e.Code() == DocumentErrorCode::PermissionDenied && step >= targetStep) {
            return; // only an index is missing, and this role may not add it
        }
        // The steps themselves were refused: only the owner of the schema and its tables may
        // change them, and an empty database needs a role that may create a schema.
        if (e.Code() == DocumentErrorCode::PermissionDenied) {
            // The code is changed to Internal because for an operation PermissionDenied means a
            // document that belongs to someone else, while here no operation can work until the
            // owner has connected. Neither code makes the backend's Run try again, but its Open
            // closes the connection, so the next operation checks the layout afresh.
            throw DocumentDatabaseException(DocumentErrorCode::Internal,
                "the document database's layout is at step " + std::to_string(step) + " and this game needs step " +
                    std::to_string(targetStep) + "; connect once as the database's owner to bring it up: " + e.what());
        }
        // Rethrows the error that ended the transaction, not the one the rollback may have met:
        // the inner handler is finished, so the outer exception is current again. Its code stays,
        // so Run can still tell an unavailable server from other failures.
        throw;
    }
}
