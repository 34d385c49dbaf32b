// The web view cannot fetch() files of the application's own custom-scheme origin; XHR can.
// Same-origin fetches therefore go over XHR; everything else keeps the native fetch.
(() => {
  if (window.__qvFetchShim) return;
  window.__qvFetchShim = true;
  const nativeFetch = window.fetch.bind(window);
  const parseHeaders = (raw) => {
    const headers = new Headers();
    for (const line of raw.trim().split(/[\r\n]+/)) {
      const at = line.indexOf(':');
      if (at > 0) headers.append(line.slice(0, at).trim(), line.slice(at + 1).trim());
    }
    return headers;
  };
  window.fetch = (input, init = {}) => {
    const url = new URL(typeof input === 'string' || input instanceof URL ? String(input) : input.url, location.href);
    if (url.origin !== location.origin) return nativeFetch(input, init);
    return new Promise((resolve, reject) => {
      const xhr = new XMLHttpRequest();
      xhr.open(init.method || (input instanceof Request ? input.method : 'GET'), url.href);
      xhr.responseType = 'arraybuffer';
      new Headers(init.headers || (input instanceof Request ? input.headers : undefined)).forEach((value, name) =>
        xhr.setRequestHeader(name, value),
      );
      if (init.signal) init.signal.addEventListener('abort', () => xhr.abort());
      xhr.onload = () =>
        resolve(
          new Response(xhr.response, {
            status: xhr.status || 200,
            statusText: xhr.statusText,
            headers: parseHeaders(xhr.getAllResponseHeaders()),
          }),
        );
      xhr.onerror = () => reject(new TypeError('Failed to fetch ' + url.href));
      xhr.onabort = () => reject(new DOMException('The request was aborted.', 'AbortError'));
      xhr.send(init.body ?? null);
    });
  };
})();
