#pragma once
// The browser build has no OpenSSL: the two digests the analytics client
// signs with, behind the same three names (engine/services/web/Digest.cpp).
#include <cstddef>

#define EVP_MAX_MD_SIZE 64

struct evp_md_st;
typedef struct evp_md_st EVP_MD;
typedef struct engine_st ENGINE;

const EVP_MD* EVP_md5();
const EVP_MD* EVP_sha1();
// 1 on success, as OpenSSL's.
int EVP_Digest(const void* data, std::size_t count, unsigned char* md, unsigned int* size,
               const EVP_MD* type, ENGINE* impl);
