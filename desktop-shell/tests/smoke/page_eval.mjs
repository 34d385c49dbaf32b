// Evaluates one expression in the shell's page over the web view's DevTools endpoint and prints the
// JSON result. Usage: node page_eval.mjs <port> <expression>
import utilsBundle from 'playwright-core/lib/utilsBundle';

const { ws: WebSocket } = utilsBundle;

async function main() {
  const [port, expression] = process.argv.slice(2);
  const targets = await (await fetch(`http://127.0.0.1:${port}/json`)).json();
  const page = targets.find((t) => t.type === 'page');
  if (!page) throw new Error('no page target');
  const socket = new WebSocket(page.webSocketDebuggerUrl);
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  const answer = new Promise((resolve, reject) => {
    socket.once('close', () => reject(new Error('the page went away')));
    socket.on('message', (data) => {
      const message = JSON.parse(String(data));
      if (message.id !== 1) return;
      if (message.error || message.result.exceptionDetails)
        reject(new Error(JSON.stringify(message.error ?? message.result.exceptionDetails)));
      else resolve(message.result.result.value);
    });
  });
  socket.send(
    JSON.stringify({
      id: 1,
      method: 'Runtime.evaluate',
      params: { expression, returnByValue: true, awaitPromise: true },
    }),
  );
  console.log(JSON.stringify(await answer));
  socket.close();
}

main().catch((error) => {
  console.error(`page_eval: ${error.message}`);
  process.exit(1);
});
