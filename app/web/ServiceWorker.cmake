# cmake -DPAGE=dir -DTEMPLATE=sw.js.in -P ServiceWorker.cmake
# Writes PAGE/sw.js with a cache name made of the page's files' hash.
set(files index.html index.js index.wasm index.data manifest.webmanifest icon-192.png icon-512.png)
set(hashes "")
foreach(f IN LISTS files)
  file(SHA256 "${PAGE}/${f}" h)
  string(APPEND hashes "${h}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 CACHE_VERSION)
configure_file("${TEMPLATE}" "${PAGE}/sw.js" @ONLY)
