// The chat screens and their widgets.
import './chat.css';

export { TaskChat, LegacyChat, RefundBadge, type TaskChatProps, type LegacyChatProps } from './ChatScreens';
export { ChatMenu } from './ChatMenu';
export { MessageList } from './MessageList';
export { InputBar, usesInputBar } from './InputBar';
export { InfoProvider, HelpPanel, useInfo } from './HelpPanel';
