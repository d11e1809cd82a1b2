#pragma once
// Reading a tool's input: a file, or standard input for "-".
#include <cstddef>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

// Replaces out with all bytes of path ("-" = standard input). False when the file cannot be
// opened or reading fails. Bytes: a container of char-sized elements (std::string, byte vectors).
template <class Bytes>
bool readAll(const std::string& path, Bytes& out) {
    if (path == "-") {
        out.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // A regular file: one sized read. Anything else (a pipe, a device): read to the end.
    const std::streamoff size = in.tellg();
    if (size >= 0 && in.seekg(0, std::ios::beg)) {
        out.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
        if (in.gcount() == static_cast<std::streamsize>(size) && in.peek() == std::char_traits<char>::eof()) return true;
        if (in.bad()) return false;
        // The file grew or shrank while we read: fall back to reading what is there now.
        in.clear();
        in.seekg(0, std::ios::beg);
    } else {
        in.clear();
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
