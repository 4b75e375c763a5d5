#pragma once

// Why a document database operation failed.
enum class DocumentErrorCode {
    Unavailable, // the server could not be reached
    Internal, // the server failed the operation
    NotFound, // an update named a document that does not exist
    InvalidArgument, // a value or name the server does not accept
    PermissionDenied, // the server refused a write to a document that is not the writer's
};
