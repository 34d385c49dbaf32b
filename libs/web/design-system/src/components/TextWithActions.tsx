// A catalogue text whose Markdown-style links "[label](name)" are actions of the screen, not addresses.
import { Fragment, type ReactNode } from 'react';

const LINK = /\[([^\]]+)\]\(([\w-]+)\)/g;

export function TextWithActions({ text, actions }: { text: string; actions: Record<string, () => void> }) {
  const parts: ReactNode[] = [];
  let last = 0;
  for (const match of text.matchAll(LINK)) {
    const [whole, label, name] = match;
    parts.push(<Fragment key={`t${last}`}>{text.slice(last, match.index)}</Fragment>);
    const action = actions[name];
    parts.push(
      action ? (
        <button key={`a${match.index}`} type="button" className="qv-link-button" onClick={action}>
          {label}
        </button>
      ) : (
        <Fragment key={`a${match.index}`}>{label}</Fragment>
      ),
    );
    last = match.index + whole.length;
  }
  parts.push(<Fragment key="end">{text.slice(last)}</Fragment>);
  return <>{parts}</>;
}
