// The script engine's error types: every failure inside the engine is one of these.
#pragma once

#include <stdexcept>
#include <string>

namespace zeznik {

// Base of every engine failure. Callers catch it at one boundary (a statement
// block, a page build, a command of the queue) and show what() to the user.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that had to be a number (or a boolean) was none.
class ConversionError : public EngineError {
public:
    using EngineError::EngineError;
};

// Division by zero, or rounding to a step that does not exist.
class DivisionError : public EngineError {
public:
    using EngineError::EngineError;
};

// A floating-point result that cannot be held (out of range, not finite).
class InvalidOperationError : public EngineError {
public:
    using EngineError::EngineError;
};

// A list index outside the list (for example the first line of an empty file).
class IndexError : public EngineError {
public:
    using EngineError::EngineError;
};

// A file that cannot be opened, or a stream that ends before the data it promises.
class FileError : public EngineError {
public:
    using EngineError::EngineError;
};

// An evaluation that would never end (a value re-creating the text it replaces).
class EvaluationError : public EngineError {
public:
    using EngineError::EngineError;
};

}  // namespace zeznik
